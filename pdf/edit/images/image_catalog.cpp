#include "pdf/edit/images/image_catalog.h"

#include "base/error_registry.h"
#include "pdf/edit/content/content_reader.h"
#include "pdf/edit/content/page_content.h"
#include "pdf/edit/content/resource_walk.h"
#include "pdf/edit/images/image_objects.h"
#include "pdf/edit/text/optional_content.h"
#include "pdf/objects/color/color_cache.h"
#include "pdf/objects/model/document.h"
#include "pdf/objects/model/indirect_object.h"
#include "pdf/objects/model/page.h"

namespace {

bool IsImage(CPdfIndirectObject* object) {
  const CPdfDictionary* dictionary = object ? object->Dictionary() : nullptr;
  return dictionary && dictionary->Get("Subtype").AsName() == "Image";
}

}  // namespace

CImageCatalog::CImageCatalog(std::vector<CPdfIndirectObject*> pages) : pages_(std::move(pages)) {
  CResourceWalk walk("XObject", [this](const CPdfObject& entry) {
    if (IsImage(entry.AsObject())) AddImage(entry.AsObject());
  });
  for (CPdfIndirectObject* page : pages_) walk.WalkPage(page);
}

ErrCode CImageCatalog::GetPlacements(size_t page, std::span<const ImagePlacement>* placements) {
  if (page >= pages_.size()) return kErrEditWrongPage;
  const auto [entry, is_new] = placements_.try_emplace(page);
  const ErrCode scanned = is_new ? ScanPage(pages_[page], &entry->second) : kOk;
  *placements = entry->second;
  if (Err_Failed(scanned) || scanned == kWarnEditLeftOut ||
      scanned == kWarnEditInlinePicturesOnly) {
    return scanned;
  }
  return is_new && placements->empty() ? kWarnEditNoImages : kOk;
}

ErrCode CImageCatalog::GetImage(int32_t id, ImagePagePtr* image) const {
  if (id < 0 || id >= std::ssize(images_)) return kErrEditImageNumber;
  return Edt_DecodeImage(images_[id], image);
}

ErrCode CImageCatalog::OpenImageRows(int32_t id, PdfImageRowsDone done, ImagePagePtr* image) const {
  if (id < 0 || id >= std::ssize(images_)) return kErrEditImageNumber;
  return Edt_OpenImageRows(images_[id], std::move(done), image);
}

ErrCode CImageCatalog::DescribeImage(int32_t id, uint32_t* width, uint32_t* height,
                                     PagePixelType* pixels) const {
  if (id < 0 || id >= std::ssize(images_)) return kErrEditImageNumber;
  return Edt_DescribeImage(images_[id], width, height, pixels);
}

ErrCode CImageCatalog::GetObjectNumber(int32_t id, uint32_t* number) const {
  if (id < 0 || id >= std::ssize(images_)) return kErrEditImageNumber;
  *number = images_[id]->Location().number;
  return kOk;
}

ErrCode CImageCatalog::FindByObjectNumber(CPdfDocument& pdf, uint32_t number, int32_t* id) {
  CPdfIndirectObject* object = number == 0 ? nullptr : pdf.GetObject(number);
  if (!IsImage(object)) return kErrEditImageNumber;
  *id = AddImage(object);
  return kOk;
}

int32_t CImageCatalog::AddImage(CPdfIndirectObject* image) {
  const auto [entry, is_new] = ids_.emplace(image, images_.size());
  if (is_new) images_.push_back(image);
  return entry->second;
}

ErrCode CImageCatalog::ScanPage(CPdfIndirectObject* page, std::vector<ImagePlacement>* placements) {
  PageContent content;
  if (Err_Failed(content.Read(page))) return kErrEditBadPage;
  const CPdfArray* annotations = page->Dictionary()->Get("Annots").AsArray();
  if (content.stream_count == 0 && (!annotations || annotations->size() == 0))
    return kErrEditBadPage;
  // A document without image objects is scanned all the same for the pictures drawn inline.
  forms_.BeginPage();
  // A page without a media box is read at Letter size.
  PdfRect shown = {0, 0, 612, 792};
  CPdfPage(*page->Dictionary()).GetShownBox(&shown);
  CPlacementScanner scanner(
      forms_, [this](CPdfIndirectObject* image) { return AddImage(image); }, content.resources,
      content.rotation.TransformRect(shown), placements);
  scanner.Scan(content.data, content.resources, content.rotation);
  scanner.ScanAnnotations(*page->Dictionary(), content.rotation,
                          COptionalContent(page->Document().Catalog()));
  if (Err_Failed(content.lost)) return content.lost;
  if (Err_Failed(forms_.Lost())) return forms_.Lost();
  if (content.cut || forms_.Cut()) return Edt_ContentEndsEarly();
  if (scanner.LeftOut() != kOk) return scanner.LeftOut();
  if (forms_.LeftOut() != kOk) return forms_.LeftOut();
  return scanner.DrawsOnlyInlinePictures() ? kWarnEditInlinePicturesOnly : kOk;
}
