#pragma once

#include "imaging/core/iqv_page.h"
#include "tools-app/model/items/item_node.h"

class CInputFileItem;

// One page of an image file. AddUse gets its page from the file, and the last ReleaseUse frees the
// pixels again unless they are a private copy.
class CImagePageItem final : public CItemNode {
 public:
  static constexpr ItemKind kKind = ItemKind::kImagePage;

  CImagePageItem(CInputFileItem* file, int32_t index);

  CInputFileItem* GetOwnerItem() const;
  CPathInfo* GetPathInfo() override;
  int32_t GetIndex() const { return index_; }
  // Null until AddUse, and after a failure.
  CImagePage* GetPage() const { return private_page_ ? private_page_.get() : page_; }
  // Why the page is missing, or the warning for a damaged one.
  ErrCode GetResult() const { return result_; }

  uint32_t AddUse(bool count) override;
  uint32_t ReleaseUse(bool all) override;

  bool DecodePage();
  // Makes the node the page's owner, so that changes to it last.
  bool MakePrivateCopy();
  // A decoded page for the caller to keep; the item can deliver it again later. Null on failure.
  ImagePagePtr HandOut();
  // Call before changing the page in place, and ReadPixelSize afterwards.
  bool MarkEdited();
  bool IsUnchanged() const { return HasFlag(kItemFromFile) && !HasFlag(kItemEdited); }
  void ReadPixelSize();
  // An empty callback removes it.
  void SetProgressCallback(ProgressCallback callback);

  // Builds a 32-bit picture of at most this size from the loaded page.
  bool LoadPreview(int32_t largest_side, bool force, const ProgressCallback& progress = {});
  CImagePage* GetPreview() const { return preview_.get(); }
  void ReleasePreview() { preview_.reset(); }

  // In pixels.
  int32_t width = 0;
  int32_t height = 0;
  // The proportions that the picture is shown in (IQV_GetShownSize).
  double shown_width = 0;
  double shown_height = 0;

 private:
  friend class CInputFileItem;

  void Load();
  void OnClear() override;

  CWeakNode file_;
  int32_t index_;
  CImagePage* page_ = nullptr;  // the file item's image owns it
  ImagePagePtr private_page_;
  ImagePagePtr preview_;
  ErrCode result_ = kOk;
};

// The bytes that a picture of this size takes in the page's pixel type.
size_t Tool_ImageBytes(const CImagePage* page, int32_t width, int32_t height);
// A 32-bit copy with no side longer than this, and none shorter than a pixel. Null on failure.
ImagePagePtr Tool_ReducePicture(CImagePage* page, int32_t largest_side,
                                const ProgressCallback& progress = {});
