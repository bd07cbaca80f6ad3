// Cutting, turning and stretching a page, and copying between pages.

#include <algorithm>

#include "base/checked_math.h"
#include "imaging/core/image_page.h"
#include "imaging/core/iqv_page.h"
#include "imaging/core/pixels/colors.h"
#include "imaging/core/pixels/geometry.h"
#include "imaging/core/pixels/resampler.h"
#include "imaging/core/pixels/row_packer.h"

namespace {

bool IsKnown(ImgResample method) {
  return method >= ImgResample::kLinear && method <= ImgResample::kBicubic;
}

// Runs work(target, source); a page that is both gives a copy as the source.
template <typename Work>
ErrCode WithBothPages(CImagePage* page, CImagePage* source, Work work) {
  return Img_EditPage(page, [&](Raster& to) {
    if (source == page) return work(&to, Raster(to));
    return Img_ReadPage(source, [&](const Raster& from) { return work(&to, from); });
  });
}

// The source's top left corner lies at (x, y) of the target.
ErrCode Blit(Raster* target, const ImgRect& limit, const Raster& source, int64_t x, int64_t y,
             ImgBlit mode) {
  const ImgRect covered = {
      ClampCast<int32_t>(std::max<int64_t>(x, limit.left)),
      ClampCast<int32_t>(std::max<int64_t>(y, limit.top)),
      ClampCast<int32_t>(std::min<int64_t>(x + source.Width(), limit.right)),
      ClampCast<int32_t>(std::min<int64_t>(y + source.Height(), limit.bottom))};
  const ImgRect area = target->Clip(&covered);
  const CRowUnpacker unpacker(source);
  std::vector<Bgra> above(static_cast<size_t>(area.Width()));
  Img_EditRows(target, area, [&](uint32_t row, PixelSpan pixels) {
    unpacker.Unpack(static_cast<uint32_t>(area.left - x), static_cast<uint32_t>(row - y),
                    mode == ImgBlit::kBlend ? above : pixels);
    if (mode == ImgBlit::kBlend) std::ranges::transform(above, pixels, pixels.begin(), Img_Blend);
  });
  return kOk;
}

ErrCode Stretch(Raster* target, const ImgRect& area, const Raster& source,
                const ImgRect& source_area, ImgResample method) {
  if (area.IsEmpty() || source_area.IsEmpty()) return kErrImgArgument;
  if (!Img_IsSizeAllowed(area.Width(), area.Height())) return kErrImgTooLarge;
  const ImgRect visible = target->Clip(&area);
  CRowPacker packer(target->format);
  Img_Resample(CRowUnpacker(source), ImgRegion::Of(source_area),
               static_cast<uint32_t>(area.Width()), static_cast<uint32_t>(area.Height()), method,
               [&](uint32_t y, PixelSpan pixels) {
                 const int64_t row = int64_t{area.top} + y;
                 if (row < visible.top || row >= visible.bottom) return;
                 packer.Pack(pixels.subspan(visible.left - area.left, visible.Width()),
                             target->rows.Row(static_cast<uint32_t>(row)), visible.left);
               });
  return kOk;
}

// Drawing at the final size is sharper than stretching pixels.
ErrCode StretchVector(Raster* target, const ImgRect& area, CImagePage* source) {
  if (area.IsEmpty()) return kErrImgArgument;
  RETURN_IF_FAILED(source->Decode());
  Raster drawn;
  RETURN_IF_FAILED(source->RenderVector(static_cast<uint32_t>(area.Width()),
                                        static_cast<uint32_t>(area.Height()), &drawn));
  return Blit(target, area, drawn, area.left, area.top, ImgBlit::kCopy);
}

}  // namespace

ErrCode IQV_CropPage(CImagePage* page, const ImgRect& area) {
  return Img_EditPage(page, [&](Raster& raster) {
    if (raster.Clip(&area).IsEmpty()) return kErrImgArgument;
    Raster cropped;
    RETURN_IF_FAILED(Img_CopyArea(raster, raster.Clip(&area), &cropped));
    raster = std::move(cropped);
    return kOk;
  });
}

ErrCode IQV_FlipPage(CImagePage* page, ImgFlip direction) {
  return Img_EditPage(page, [&](Raster& raster) {
    Img_Flip(&raster, direction);
    return kOk;
  });
}

ErrCode IQV_RotatePage90(CImagePage* page, ImgTurn turn) {
  if (turn < ImgTurn::kCounterClockwise || turn > ImgTurn::kClockwise) return kErrImgArgument;
  return Img_EditPage(page, [&](Raster&) { return page->Turn(turn); });
}

ErrCode IQV_RotatePage(CImagePage* page, double degrees, uint32_t background, ImgResample method) {
  if (!std::isfinite(degrees) || !IsKnown(method)) return kErrImgArgument;
  return Img_EditPage(
      page, [&](Raster& raster) { return Img_Rotate(&raster, degrees, background, method); });
}

ErrCode IQV_ResizePage(CImagePage* page, int32_t width, int32_t height, ImgResample method) {
  if (width < 1 || height < 1 || !IsKnown(method)) return kErrImgArgument;
  if (!Img_IsSizeAllowed(width, height)) return kErrImgTooLarge;
  return Img_Call(page, [&] {
    RETURN_IF_FAILED(page->Decode());
    if (page->Pixels().Bounds() == ImgRect{0, 0, width, height}) return kOk;
    if (!page->IsVector()) return Img_Resize(&page->Pixels(), width, height, method);
    page->SetVectorSize(width, height);
    return kOk;
  });
}

ErrCode IQV_ResizePage(PagePixelType* type, ImgResample method) {
  if (!type || !IsKnown(method)) return kErrImgArgument;
  if (method == ImgResample::kLinear || !Img_IsIndexed(*type)) return kOk;
  // Even two colours need not be grays.
  *type = PagePixelType::kRgb24;
  return kWarnImgConversionNeeded;
}

ErrCode IQV_BlitPage(CImagePage* page, const ImgRect* area, CImagePage* source, int32_t source_x,
                     int32_t source_y, ImgBlit mode) {
  return WithBothPages(page, source, [&](Raster* to, const Raster& from) {
    const ImgRect limit = area ? *area : to->Bounds();
    return Blit(to, limit, from, int64_t{limit.left} - source_x, int64_t{limit.top} - source_y,
                mode);
  });
}

ErrCode IQV_StretchBlitPage(CImagePage* page, const ImgRect* area, CImagePage* source,
                            const ImgRect* source_area, ImgResample method) {
  if (!source || !IsKnown(method)) return kErrImgArgument;
  if (source->IsVector() && !source_area && source != page) {
    return Img_EditPage(
        page, [&](Raster& to) { return StretchVector(&to, area ? *area : to.Bounds(), source); });
  }
  return WithBothPages(page, source, [&](Raster* to, const Raster& from) {
    return Stretch(to, area ? *area : to->Bounds(), from, from.Clip(source_area), method);
  });
}

ErrCode IQV_CompositePage(CImagePage* page, CImagePage* source, int32_t x, int32_t y) {
  return WithBothPages(page, source, [&](Raster* to, const Raster& from) {
    return Blit(to, to->Bounds(), from, x, y, ImgBlit::kBlend);
  });
}
