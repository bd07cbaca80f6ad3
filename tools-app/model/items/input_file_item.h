#pragma once

#include <memory>

#include "base/io/source_file.h"
#include "imaging/codecs/iqv_image.h"
#include "tools-app/model/items/image_page_item.h"
#include "tools-app/model/items/item_array.h"
#include "tools-app/model/items/path_info.h"
#include "tools-app/model/records/page_range_list.h"

// An image file with its pages, and the user's selection among them.
class CInputFileItem final : public CItemNode, public CPageRangeList {
 public:
  static constexpr ItemKind kKind = ItemKind::kInputFile;

  explicit CInputFileItem(WStringView file = {}, bool query = false);
  ~CInputFileItem() override { Clear(); }

  CPathInfo* GetPathInfo() override { return &path; }
  void Clear() override;

  // Lists the pages without decoding them. An empty path means the item's own; the same file is
  // opened again only when forced, which also drops edited pages. GetResult tells why it failed.
  bool Open(WStringView file = {}, bool force = false, const ProgressCallback& progress = {});
  // Open, after letting go of what was read from a file that has been written since, or failed
  // to open. Pages that were edited here keep their pictures.
  bool Reopen();
  // Lets go of the file. The page items stay and reopen it when they are used.
  void Close();
  ErrCode GetResult() const { return result_; }
  // What its file is now to the one that the item's first opening read, as the source gate tells;
  // each later reading of its pictures, through the open file or by the name, is judged by it.
  SourceChange FileChange() const { return CSourceFile::ChangeSinceOpened(path.Path()); }

  // Takes pictures from memory. Parked in a temporary file, they behave like any file afterwards.
  bool AttachImage(ImagePtr image, bool park_in_file);
  bool AttachImage(ImagePagePtr page, bool park_in_file);
  // Writes the pages in the format that the first one names. An empty path means the item's own.
  ErrCode SaveAs(WStringView file);

  uint32_t GetPageCount() const override { return static_cast<uint32_t>(pages_.size()); }
  CImagePageItem* GetPageItem(size_t index) const { return pages_[index]->As<CImagePageItem>(); }
  CImage* GetImage() const { return image_.get(); }
  // An empty callback removes it.
  void SetProgress(ProgressCallback callback);

  CPathInfo path;
  // Of a file whose pictures the user edited: a digest of what it held when the first edit was
  // made, which tells a rename away and back, whose time of change alone moves, from a change.
  std::optional<Md5Digest> content_edited;
  // Identifies an image that was extracted from a document.
  int32_t key = -1;

 private:
  ErrCode ListPages();
  ErrCode ParkInFile();
  void DeleteTemporaryFile();

  CItemArray pages_;
  ImagePtr image_;
  ErrCode result_ = kOk;
  // The gate's record of the file, kept from before its first opening until the item takes
  // another file or is cleared, so that a later run compares what it reads with what was read.
  std::unique_ptr<CSourceFile::Hold> source_hold_;
};

// Operations on a list of input file items that is sorted by their keys.
struct CKeyedRecordList {
  static CInputFileItem* Find(const CItemArray& list, int32_t key);
  // Null when the key is taken.
  static CInputFileItem* AddNew(CItemArray& list, int32_t key);
};
