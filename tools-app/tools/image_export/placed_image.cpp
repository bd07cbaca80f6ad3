#include "tools-app/tools/image_export/placed_image.h"

#include "imaging/core/iqv_page.h"
#include "tools-app/model/geometry.h"

std::vector<PlacedImage> Tool_ListPlacedImages(CPdfEditDocument* document, uint32_t page,
                                               ErrCode* lost) {
  uint32_t count = 0;
  const ErrCode code = PDFE_GetPageImageCount(document, page, &count);
  // A page without content is no failure.
  if (lost) {
    const bool said = code == kWarnEditLeftOut || code == kWarnEditInlinePicturesOnly;
    *lost = (Err_Failed(code) && code != kErrEditBadPage) || said ? code : kOk;
  }
  std::vector<PlacedImage> images(count);
  for (uint32_t i = 0; i < count; ++i)
    PDFE_GetPageImage(document, page, i, &images[i].id, &images[i].matrix, &images[i].is_repeat);
  PDFE_ReleasePageImages(document, page);
  return images;
}

namespace {

MatrixOrientation OrientationOf(const PlacedImage& placed) {
  const PlacementMatrix& m = placed.matrix;
  return Tool_GetMatrixOrientation({m[0], m[1], m[2], m[3], m[4], m[5]});
}

}  // namespace

bool Tool_IsPlacedUpright(const PlacedImage& placed) {
  const MatrixOrientation orientation = OrientationOf(placed);
  return !orientation.flip_horizontal && !orientation.flip_vertical && !orientation.turn;
}

ErrCode Tool_GetPlacedImageShape(CPdfEditDocument* document, const PlacedImage& placed,
                                 bool as_on_page, int32_t* width, int32_t* height,
                                 PagePixelType* pixels) {
  RETURN_IF_FAILED(PDFE_GetImageShape(document, placed.id, width, height, pixels));
  if (as_on_page && OrientationOf(placed).turn) std::swap(*width, *height);
  return kOk;
}

ErrCode Tool_OrientPlacedImage(const PlacedImage& placed, CImagePage* image) {
  const MatrixOrientation orientation = OrientationOf(placed);
  if (orientation.flip_horizontal) RETURN_IF_FAILED(IQV_FlipPage(image, ImgFlip::kHorizontal));
  if (orientation.flip_vertical) RETURN_IF_FAILED(IQV_FlipPage(image, ImgFlip::kVertical));
  return orientation.turn ? IQV_RotatePage90(image, *orientation.turn) : kOk;
}
