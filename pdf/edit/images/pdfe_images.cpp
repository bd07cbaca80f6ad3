#include <algorithm>

#include "base/checked_math.h"
#include "imaging/core/iqv_page.h"
#include "pdf/edit/document/edit_document.h"
#include "pdf/edit/images/image_catalog.h"
#include "pdf/edit/images/image_objects.h"
#include "pdf/objects/model/page.h"

namespace {

constexpr double kThumbnailSide = 105;

template <typename Work>
ErrCode WithCatalog(CPdfEditDocument* document, Work work) {
  return Edt_WithOpenDocument(document, [&] {
    if (!document->image_list) {
      std::vector<CPdfIndirectObject*>* pages = nullptr;
      RETURN_IF_FAILED(document->LoadPageList(&pages));
      document->image_list = std::make_unique<CImageCatalog>(*pages);
    }
    return work(*document->image_list);
  });
}

ErrCode ScaleThumbnail(CPdfDictionary& page, CImagePage* image, ThumbnailSizing sizing) {
  if (sizing == ThumbnailSizing::kKeep) return kOk;
  PdfRect box;
  if (Err_Failed(CPdfPage(page).GetShownBox(&box))) return kErrEditBadPage;
  double width = ClampCast<int32_t>(box.Width());
  double height = ClampCast<int32_t>(box.Height());
  // A picture keeps the proportions that its resolutions across and down give it.
  if (sizing == ThumbnailSizing::kLikeImage) {
    RETURN_IF_FAILED(IQV_GetShownSize(image, &width, &height));
  } else if (sizing != ThumbnailSizing::kLikePage) {
    return kErrEditInvalidArgument;
  }
  const double scale = kThumbnailSide / std::max({width, height, 1.0});
  const auto scaled = [&](double side) { return std::max(1, RoundCast<int32_t>(side * scale)); };
  const auto resize = [&](ImgResample method) {
    return IQV_ResizePage(image, scaled(width), scaled(height), method);
  };
  return Err_Succeeded(resize(ImgResample::kBilinear)) ? kOk : resize(ImgResample::kLinear);
}

}  // namespace

ErrCode PDFE_GetPageImageCount(CPdfEditDocument* document, uint32_t page, uint32_t* count) {
  if (!count) return kErrEditInvalidArgument;
  std::span<const ImagePlacement> placements;
  const ErrCode code = WithCatalog(
      document, [&](CImageCatalog& catalog) { return catalog.GetPlacements(page, &placements); });
  *count = static_cast<uint32_t>(placements.size());
  return code;
}

ErrCode PDFE_GetPageImage(CPdfEditDocument* document, uint32_t page, uint32_t index, int32_t* id,
                          PlacementMatrix* matrix, bool* is_repeat) {
  if (!id || !matrix) return kErrEditInvalidArgument;
  *id = -1;
  *matrix = kIdentityPlacement;
  if (is_repeat) *is_repeat = false;
  return WithCatalog(document, [&](CImageCatalog& catalog) {
    std::span<const ImagePlacement> placements;
    const ErrCode code = catalog.GetPlacements(page, &placements);
    if (placements.empty()) return code;
    if (index >= placements.size()) return kErrEditImageNumber;
    *id = placements[index].id;
    *matrix = placements[index].matrix;
    if (is_repeat) *is_repeat = placements[index].is_repeat;
    return kOk;
  });
}

ErrCode PDFE_GetImage(CPdfEditDocument* document, int32_t id, ImagePagePtr* image) {
  if (!image) return kErrEditInvalidArgument;
  return WithCatalog(document, [&](CImageCatalog& catalog) { return catalog.GetImage(id, image); });
}

ErrCode PDFE_OpenImageRows(CPdfEditDocument* document, int32_t id, PdfImageRowsDone done,
                           ImagePagePtr* image) {
  if (!image) return kErrEditInvalidArgument;
  return WithCatalog(document, [&](CImageCatalog& catalog) {
    return catalog.OpenImageRows(id, std::move(done), image);
  });
}

ErrCode PDFE_GetImageShape(CPdfEditDocument* document, int32_t id, int32_t* width, int32_t* height,
                           PagePixelType* pixels) {
  if (!width || !height || !pixels) return kErrEditInvalidArgument;
  return WithCatalog(document, [&](CImageCatalog& catalog) {
    uint32_t columns = 0;
    uint32_t rows = 0;
    RETURN_IF_FAILED(catalog.DescribeImage(id, &columns, &rows, pixels));
    *width = static_cast<int32_t>(columns);
    *height = static_cast<int32_t>(rows);
    return kOk;
  });
}

ErrCode PDFE_GetImageObjectNumber(CPdfEditDocument* document, int32_t id, uint32_t* number) {
  if (!number) return kErrEditInvalidArgument;
  *number = 0;
  return WithCatalog(document,
                     [&](CImageCatalog& catalog) { return catalog.GetObjectNumber(id, number); });
}

ErrCode PDFE_FindImageByObjectNumber(CPdfEditDocument* document, uint32_t number, int32_t* id) {
  if (!id) return kErrEditInvalidArgument;
  *id = -1;
  return WithCatalog(document, [&](CImageCatalog& catalog) {
    return catalog.FindByObjectNumber(document->Pdf(), number, id);
  });
}

ErrCode PDFE_ReleasePageImages(CPdfEditDocument* document, uint32_t page) {
  if (!document) return kErrEditInvalidArgument;
  if (document->image_list) document->image_list->ReleasePage(page);
  return kOk;
}

ErrCode PDFE_ReleaseImageList(CPdfEditDocument* document) {
  if (!document) return kErrEditInvalidArgument;
  document->image_list.reset();
  return kOk;
}

ErrCode PDFE_GetThumbnail(CPdfEditDocument* document, uint32_t page, ImagePagePtr* image) {
  if (!image) return kErrEditInvalidArgument;
  image->reset();
  return Edt_WithPage(document, page, [&](CPdfDictionary& dictionary) {
    CPdfIndirectObject* thumbnail = dictionary.Get("Thumb").AsObject();
    return thumbnail ? Edt_DecodeImage(thumbnail, image) : kWarnEditNoThumbnail;
  });
}

ErrCode PDFE_SetThumbnail(CPdfEditDocument* document, uint32_t page, CImagePage* image,
                          ThumbnailSizing sizing) {
  if (!image) return kErrEditInvalidArgument;
  return Edt_WithPage(document, page, [&](CPdfDictionary& dictionary) {
    RETURN_IF_FAILED(ScaleThumbnail(dictionary, image, sizing));
    CPdfIndirectObject* thumbnail = nullptr;
    RETURN_IF_FAILED(Edt_WriteImage(document->Pdf(), image, &thumbnail));
    dictionary.SetReference("Thumb", thumbnail);
    return kOk;
  });
}
