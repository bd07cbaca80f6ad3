#include "tools-app/model/items/image_page_item.h"

#include "tools-app/model/geometry.h"
#include "tools-app/model/items/input_file_item.h"

namespace {

ErrCode MakePreview(CImagePage* page, PixelSize size, const ProgressCallback& progress,
                    ImagePagePtr* preview) {
  PagePixelType type;
  RETURN_IF_FAILED(IQV_GetPixelType(page, &type));
  if (type == PagePixelType::kVector) {
    // A drawing takes the new size first, and is rendered at that size only.
    RETURN_IF_FAILED(IQV_CopyPage(page, preview));
    IQV_SetPageProgress(preview->get(), progress);
    RETURN_IF_FAILED(
        IQV_ResizePage(preview->get(), size.width, size.height, ImgResample::kBilinear));
    return IQV_ConvertPage(preview->get(), PagePixelType::kRgba32);
  }
  RETURN_IF_FAILED(IQV_CreatePage(size.width, size.height, PagePixelType::kRgba32, 0, preview));
  IQV_SetPageProgress(preview->get(), progress);
  return IQV_StretchBlitPage(preview->get(), nullptr, page, nullptr, ImgResample::kBilinear);
}

}  // namespace

CImagePageItem::CImagePageItem(CInputFileItem* file, int32_t index)
    : CItemNode(kKind), file_(file), index_(index) {}

CInputFileItem* CImagePageItem::GetOwnerItem() const {
  return static_cast<CInputFileItem*>(file_.Get());
}

CPathInfo* CImagePageItem::GetPathInfo() {
  return GetOwnerItem() ? &GetOwnerItem()->path : nullptr;
}

uint32_t CImagePageItem::AddUse(bool count) {
  if (!GetPage() && !HasFlag(kItemFailed)) Load();
  return GetPage() ? CItemNode::AddUse(count) : 0;
}

uint32_t CImagePageItem::ReleaseUse(bool all) {
  if (const uint32_t uses = CItemNode::ReleaseUse(all); uses != 0) return uses;
  // A page that came from memory has no other copy.
  if (!HasFlag(kItemFromFile) || (private_page_ && !all)) return 0;
  if (page_) IQV_FreePageAt(GetOwnerItem()->GetImage(), index_);
  page_ = nullptr;
  private_page_.reset();
  ClearFlags(kItemLoaded | kItemEdited | kItemPrivateCopy | (all ? kItemStopped : 0u));
  return 0;
}

bool CImagePageItem::DecodePage() {
  if (!GetPage() || HasFlag(kItemFailed | kItemStopped)) return false;
  if (HasFlag(kItemLoaded)) return true;
  result_ = IQV_DecodePage(GetPage());
  if (Err_Succeeded(result_)) SetFlags(kItemLoaded);
  // After a cancel the next attempt may go through.
  if (Err_Failed(result_) && !Err_IsCancelled(result_)) SetFlags(kItemStopped);
  return Err_Succeeded(result_);
}

bool CImagePageItem::MakePrivateCopy() {
  if (!DecodePage()) return false;
  if (private_page_) return true;
  const ErrCode result = IQV_GetPage(GetOwnerItem()->GetImage(), index_, &private_page_);
  if (Err_Failed(result)) {
    result_ = result;
    return false;
  }
  page_ = nullptr;
  SetFlags(kItemPrivateCopy);
  return true;
}

ImagePagePtr CImagePageItem::HandOut() {
  if (!GetPage() && !HasFlag(kItemFailed)) Load();
  if (!MakePrivateCopy()) return nullptr;
  if (IsUnchanged()) {
    ClearFlags(kItemLoaded | kItemPrivateCopy);
    return std::move(private_page_);
  }
  ImagePagePtr copy;
  if (const ErrCode result = IQV_CopyPage(GetPage(), &copy); Err_Failed(result)) result_ = result;
  return copy;
}

bool CImagePageItem::MarkEdited() {
  if (!MakePrivateCopy()) return false;
  SetFlags(kItemEdited);
  CInputFileItem* file = GetOwnerItem();
  if (!file) return true;
  // The edit rests on the picture as decoded from the file, which is still that file while its
  // stamp is the one taken when it was opened.
  if (file->HasFlag(kItemFromFile) && !file->HasFlag(kItemEdited) && file->path.HoldsAsRead())
    file->content_edited = Tool_DigestFile(file->path.Path());
  file->SetFlags(kItemEdited);
  return true;
}

void CImagePageItem::ReadPixelSize() {
  IQV_GetPageSize(GetPage(), &width, &height);
  IQV_GetShownSize(GetPage(), &shown_width, &shown_height);
}

void CImagePageItem::SetProgressCallback(ProgressCallback callback) {
  IQV_SetPageProgress(GetPage(), std::move(callback));
}

bool CImagePageItem::LoadPreview(int32_t largest_side, bool force,
                                 const ProgressCallback& progress) {
  if (!GetPage()) return false;
  if (preview_ && !force) return true;
  preview_.reset();
  if (!DecodePage()) return false;
  ReadPixelSize();
  preview_ = Tool_ReducePicture(GetPage(), largest_side, progress);
  return preview_ != nullptr;
}

void CImagePageItem::Load() {
  CInputFileItem* file = GetOwnerItem();
  if (!file) {
    result_ = kErrImgPageNumber;
  } else if (!file->Open()) {
    result_ = file->GetResult();
  } else {
    result_ = IQV_PeekPage(file->GetImage(), index_, &page_);
  }
  if (Err_Succeeded(result_)) return ReadPixelSize();
  page_ = nullptr;
  if (!Err_IsCancelled(result_)) SetFlags(kItemFailed);
}

void CImagePageItem::OnClear() {
  page_ = nullptr;
  private_page_.reset();
  ClearFlags(~kItemKeptOnReset);
}

size_t Tool_ImageBytes(const CImagePage* page, int32_t width, int32_t height) {
  PagePixelType type;
  if (Err_Failed(IQV_GetPixelType(page, &type))) return 0;
  return (static_cast<size_t>(width) * Img_BitsPerPixel(type) + 31) / 32 * 4 * height;
}

ImagePagePtr Tool_ReducePicture(CImagePage* page, int32_t largest_side,
                                const ProgressCallback& progress) {
  PixelSize size = {};
  if (Err_Failed(IQV_GetPageSize(page, &size.width, &size.height))) return nullptr;
  size = Tool_FitPixelSize(size, largest_side, largest_side);
  ImagePagePtr picture;
  if (Err_Failed(MakePreview(page, size, progress, &picture))) return nullptr;
  IQV_CopyPageProperties(picture.get(), page);
  IQV_SetPageProgress(picture.get(), {});
  return picture;
}
