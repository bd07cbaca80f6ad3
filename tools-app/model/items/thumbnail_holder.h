#pragma once

#include "tools-app/model/items/input_file_item.h"

enum class ThumbnailFit { kNone = 0, kScale = 1, kKeepAspect = 2 };

// The picture that is, or is to become, a page's thumbnail.
class CThumbnailHolder {
 public:
  static constexpr int32_t kPreviewSide = 96;

  // What the picture's file gives when it cannot be read: one that is gone, or one of no format
  // that is read, say.
  ErrCode LoadFromFile(WStringView path);
  // A null image leaves the holder empty.
  void LoadFromEngine(ImagePagePtr image);

  // Builds the preview when there is none.
  void Invalidate();
  // Drops the preview.
  void MarkChanged();
  CImagePage* GetImage() const;
  size_t GetImageBytes() const;

  // The decoded picture, valid until ReleasePage; null, and nothing to release, when there is none
  // or it cannot be decoded.
  CImagePage* GetPage(ThumbnailFit* fit = nullptr);
  void ReleasePage();
  // Why GetPage gives no picture: the failure of the file's opening or decoding, or kOk for a
  // holder left empty.
  ErrCode GetResult() const;
  const WString& GetPath() const { return item_->path.Path(); }
  // Whether the picture's file, which each page decodes again by its name, is the one first read;
  // always for a picture that has no file.
  bool FileHoldsAsRead() const {
    return !item_->HasFlag(kItemFromFile) ||
           CSourceFile::HoldsAsRead(item_->FileChange(), SourceReading::kByName);
  }

  bool scale = false;
  bool keep_aspect = false;
  bool preview_built = false;
  bool changed = false;
  bool from_document = false;

 private:
  CImagePageItem* FirstPage() const;

  std::shared_ptr<CInputFileItem> item_ = std::make_shared<CInputFileItem>();
};
