#include "tools-app/model/items/thumbnail_holder.h"

ErrCode CThumbnailHolder::LoadFromFile(WStringView path) {
  LoadFromEngine(nullptr);
  return item_->Open(path) ? kOk : item_->GetResult();
}

void CThumbnailHolder::LoadFromEngine(ImagePagePtr image) {
  preview_built = changed = false;
  item_ = std::make_shared<CInputFileItem>();
  if (image) item_->AttachImage(std::move(image), true);
}

void CThumbnailHolder::Invalidate() {
  changed = false;
  preview_built = true;
  CImagePageItem* page = FirstPage();
  if (!page || page->GetPreview()) return;
  page->AddUse(true);
  page->LoadPreview(kPreviewSide, false);
  page->ReleaseUse(false);
}

void CThumbnailHolder::MarkChanged() {
  changed = true;
  if (FirstPage()) FirstPage()->ReleasePreview();
}

CImagePage* CThumbnailHolder::GetImage() const {
  return FirstPage() ? FirstPage()->GetPreview() : nullptr;
}

size_t CThumbnailHolder::GetImageBytes() const {
  int32_t width = 0;
  int32_t height = 0;
  IQV_GetPageSize(GetImage(), &width, &height);
  return Tool_ImageBytes(GetImage(), width, height);
}

CImagePage* CThumbnailHolder::GetPage(ThumbnailFit* fit) {
  if (fit) {
    *fit = keep_aspect ? ThumbnailFit::kKeepAspect
           : scale     ? ThumbnailFit::kScale
                       : ThumbnailFit::kNone;
  }
  CImagePageItem* page = FirstPage();
  if (!page) return nullptr;
  page->AddUse(false);
  if (page->DecodePage()) return page->GetPage();
  // The caller releases only a picture that it got; this one would stay loaded until the
  // document closes.
  ReleasePage();
  return nullptr;
}

void CThumbnailHolder::ReleasePage() {
  if (FirstPage()) FirstPage()->ReleaseUse(false);
}

ErrCode CThumbnailHolder::GetResult() const {
  if (Err_Failed(item_->GetResult())) return item_->GetResult();
  const CImagePageItem* page = FirstPage();
  return page ? page->GetResult() : kOk;
}

CImagePageItem* CThumbnailHolder::FirstPage() const {
  return item_->GetPageCount() == 0 ? nullptr : item_->GetPageItem(0);
}
