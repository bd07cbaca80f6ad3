#include "imaging/core/iqv_gdi.h"

#include <algorithm>

#include "base/checked_math.h"
#include "base/scope_exit.h"
#include "imaging/core/gdi/dib_section.h"
#include "imaging/core/gdi/metafile_picture.h"
#include "imaging/core/image_page.h"
#include "imaging/core/pixels/resampler.h"
#include "imaging/core/pixels/row_packer.h"

namespace {

// Beyond this, enlarging is left to the device.
constexpr uint64_t kMaxEnlargedPixels = uint64_t{1} << 24;

struct PageCanvas final : CPageSurface {
  CDibSection section;
  ImgRect bounds;
};

SIZE DeviceSize(HDC dc, const RECT& area) {
  POINT corners[] = {{area.left, area.top}, {area.right, area.bottom}};
  LPtoDP(dc, corners, 2);
  return {std::max(std::abs(corners[1].x - corners[0].x), 1L),
          std::max(std::abs(corners[1].y - corners[0].y), 1L)};
}

// Where `part` lands when `region` fills `target`.
RECT Project(const ImgRegion& part, const ImgRegion& region, const RECT& target) {
  const double across = (1.0 * target.right - target.left) / (region.right - region.left);
  const double down = (1.0 * target.bottom - target.top) / (region.bottom - region.top);
  return {RoundCast<LONG>(target.left + (part.left - region.left) * across),
          RoundCast<LONG>(target.top + (part.top - region.top) * down),
          RoundCast<LONG>(target.left + (part.right - region.left) * across),
          RoundCast<LONG>(target.top + (part.bottom - region.top) * down)};
}

ErrCode DrawVector(const CImagePage& page, HDC dc, const RECT& target, const ImgRegion& region) {
  const RECT frame = Project({0, 0, 1.0 * page.Width(), 1.0 * page.Height()}, region, target);
  const int saved = SaveDC(dc);
  if (saved == 0) return kErrImgGdi;
  IntersectClipRect(dc, target.left, target.top, target.right, target.bottom);
  PlayEnhMetaFile(dc, CMetafilePicture::HandleOf(page.Vector().get()), &frame);
  RestoreDC(dc, saved);
  return kOk;
}

ErrCode FillSection(const CRowUnpacker& source, const ImgRegion& region, SIZE size,
                    ImgResample method, CDibSection* section) {
  const auto width = static_cast<uint32_t>(size.cx);
  const auto height = static_cast<uint32_t>(size.cy);
  RETURN_IF_FAILED(section->Create(width, height));
  if (region.right - region.left == width && region.bottom - region.top == height) {
    for (uint32_t y = 0; y < height; ++y) {
      source.Unpack(static_cast<uint32_t>(region.left), static_cast<uint32_t>(region.top) + y,
                    section->Row(y));
    }
  } else {
    Img_Resample(source, region, width, height, method, [&](uint32_t y, PixelSpan pixels) {
      std::ranges::copy(pixels, section->Row(y).begin());
    });
  }
  return kOk;
}

ErrCode DrawPixels(const Raster& raster, HDC dc, const RECT& target, const ImgRegion& region,
                   ImgResample method) {
  SIZE size = DeviceSize(dc, target);
  if (int64_t{size.cx} * size.cy > int64_t{kMaxEnlargedPixels}) {
    size.cx = std::min(size.cx, ClampCast<LONG>(std::ceil(region.right - region.left)));
    size.cy = std::min(size.cy, ClampCast<LONG>(std::ceil(region.bottom - region.top)));
  }
  CDibSection section;
  RETURN_IF_FAILED(FillSection(CRowUnpacker(raster), region, size, method, &section));
  const int width = target.right - target.left;
  const int height = target.bottom - target.top;
  if (!raster.format.HasTransparency()) {
    return StretchBlt(dc, target.left, target.top, width, height, section.Dc(), 0, 0, size.cx,
                      size.cy, SRCCOPY)
               ? kOk
               : kErrImgGdi;
  }
  for (LONG y = 0; y < size.cy; ++y) {
    for (Bgra& pixel : section.Row(y)) pixel = Img_Blend(pixel, {});  // premultiplies
  }
  return AlphaBlend(dc, target.left, target.top, width, height, section.Dc(), 0, 0, size.cx,
                    size.cy, {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA})
             ? kOk
             : kErrImgGdi;
}

// An opaque drawing shows the colours of invisible pixels too, which resampling would drop.
ErrCode DrawOpaque(const Raster& raster, HDC dc, const RECT& target, const ImgRegion& region,
                   ImgResample method) {
  Raster opaque;
  RETURN_IF_FAILED(
      opaque.Create(raster.Width(), raster.Height(), PixelFormat::Of(PagePixelType::kRgb24)));
  CRowPacker packer(opaque.format);
  CRowUnpacker(raster).ForEachRow(raster.Bounds(), [&](uint32_t y, PixelSpan pixels) {
    for (Bgra& pixel : pixels) pixel.alpha = 255;
    packer.Pack(pixels, opaque.rows.Row(y));
    return true;
  });
  return DrawPixels(opaque, dc, target, region, method);
}

}  // namespace

ErrCode IQV_DrawPage(CImagePage* page, HDC dc, int x, int y, int width, int height, int source_x,
                     int source_y, ImgDraw mode) {
  const RECT target = {x, y, x + width, y + height};
  const SIZE size = DeviceSize(dc, target);
  const ImgRegion region = {1.0 * source_x, 1.0 * source_y, 1.0 * source_x + size.cx,
                            1.0 * source_y + size.cy};
  return IQV_DrawPageScaled(page, dc, target, &region, mode);
}

ErrCode IQV_DrawPageScaled(CImagePage* page, HDC dc, const RECT& target, const ImgRegion* region,
                           ImgDraw mode, ImgResample method) {
  if (!dc) return kErrImgArgument;
  return Img_Call(page, [&] {
    RETURN_IF_FAILED(page->Decode());
    const ImgRegion whole = {0, 0, 1.0 * page->Width(), 1.0 * page->Height()};
    const ImgRegion& wanted = region ? *region : whole;
    const ImgRegion part = {std::max(wanted.left, 0.0), std::max(wanted.top, 0.0),
                            std::min(wanted.right, whole.right),
                            std::min(wanted.bottom, whole.bottom)};
    if (!(part.left < part.right && part.top < part.bottom)) return kOk;
    const RECT area = Project(part, wanted, target);
    if (area.right <= area.left || area.bottom <= area.top) return kOk;
    if (page->IsVector()) return DrawVector(*page, dc, area, part);
    if (mode == ImgDraw::kOpaque && page->Pixels().format.HasTransparency()) {
      return DrawOpaque(page->Pixels(), dc, area, part, method);
    }
    return DrawPixels(page->Pixels(), dc, area, part, method);
  });
}

ErrCode IQV_GetPageDC(CImagePage* page, HDC* dc) {
  *dc = nullptr;
  return Img_EditPage(page, [&](Raster& raster) {
    if (page->Surface()) return kErrImgDcInUse;
    auto canvas = std::make_unique<PageCanvas>();
    canvas->bounds = raster.Bounds();
    RETURN_IF_FAILED(FillSection(CRowUnpacker(raster), ImgRegion::Of(canvas->bounds),
                                 {canvas->bounds.right, canvas->bounds.bottom},
                                 ImgResample::kLinear, &canvas->section));
    *dc = canvas->section.Dc();
    page->Surface() = std::move(canvas);
    return kOk;
  });
}

ErrCode IQV_ReleasePageDC(CImagePage* page, HDC dc) {
  return Img_Call(page, [&] {
    const auto* canvas = static_cast<const PageCanvas*>(page->Surface().get());
    if (!canvas || canvas->section.Dc() != dc) return kErrImgArgument;
    const CScopeExit close([&] { page->Surface().reset(); });
    GdiFlush();
    Raster& raster = page->Pixels();
    const ImgRect area = raster.Clip(&canvas->bounds);
    CRowPacker packer(raster.format);
    for (int32_t y = 0; y < area.bottom; ++y) {
      const PixelSpan pixels = canvas->section.Row(y).first(area.right);
      if (!Img_HasAlpha(raster.format.type)) {
        for (Bgra& pixel : pixels) pixel.alpha = 255;
      }
      packer.Pack(pixels, raster.rows.Row(y));
    }
    return kOk;
  });
}

ErrCode IQV_GetPageEmf(CImagePage* page, HENHMETAFILE* metafile) {
  return Img_Call(page, [&] {
    if (!page->IsVector()) return kErrImgPixelType;
    RETURN_IF_FAILED(page->Decode());
    *metafile = CMetafilePicture::HandleOf(page->Vector().get());
    return kOk;
  });
}
