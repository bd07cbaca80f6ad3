// The pixels, palettes and colours of a page.

#include <algorithm>

#include "imaging/core/image_page.h"
#include "imaging/core/iqv_page.h"
#include "imaging/core/pixels/color_key.h"
#include "imaging/core/pixels/colors.h"
#include "imaging/core/pixels/quantizer.h"
#include "imaging/core/pixels/row_packer.h"
#include "imaging/core/pixels/row_unpacker.h"

namespace {

constexpr uint32_t kMaxColors = std::tuple_size_v<Palette>;

bool Contains(const Raster& raster, int32_t x, int32_t y) {
  return static_cast<uint32_t>(x) < raster.Width() && static_cast<uint32_t>(y) < raster.Height();
}

// A transparent colour needs an entry of its own beside the colours.
uint32_t RoomForColors(const Raster& raster, uint32_t colors) {
  return raster.format.transparent_color == kImgNoColor ? colors : std::min(colors, kMaxColors - 1);
}

ErrCode Reduce(Raster* raster, PagePixelType type, std::span<const PaletteEntry> palette,
               bool dither) {
  PixelFormat format = PixelFormat::Of(type, raster->format.background_color);
  format.SetColors(palette);
  RETURN_IF_FAILED(Img_Convert(raster, format, dither));
  // A transparent colour may have taken a third entry.
  if (raster->format.type == PagePixelType::kIndexed1) raster->format.colors_used = 2;
  return kOk;
}

ErrCode Convert(Raster* raster, PagePixelType type) {
  if (type == raster->format.type) return kOk;
  if (type == PagePixelType::kIndexed8) {
    return Reduce(raster, type, Img_BuildPalette(*raster, RoomForColors(*raster, kMaxColors), true),
                  true);
  }
  return Img_Convert(raster, PixelFormat::Of(type, raster->format.background_color), false);
}

bool HasChannel(const Raster& raster, ImgChannel channel) {
  if (channel == ImgChannel::kAlpha) return Img_HasAlpha(raster.format.type);
  return channel >= ImgChannel::kBlue && channel <= ImgChannel::kRed;
}

uint8_t Bgra::*MemberOf(ImgChannel channel) {
  constexpr uint8_t Bgra::*kMembers[] = {&Bgra::blue, &Bgra::green, &Bgra::red, &Bgra::alpha};
  return kMembers[static_cast<size_t>(channel)];
}

// `fetch(y, levels)` gives the new levels of one row of the area.
template <typename Fetch>
ErrCode SetChannel(Raster* raster, const ImgRect& area, ImgChannel channel, Fetch fetch) {
  if (Img_IsIndexed(raster->format.type) || !HasChannel(*raster, channel)) return kErrImgPixelType;
  const size_t step = raster->rows.BitsPerPixel() / 8;
  const size_t gray_offset = channel == ImgChannel::kAlpha ? 1 : 0;
  const size_t offset =
      Img_IsGrayType(raster->format.type) ? gray_offset : static_cast<size_t>(channel);
  Bytes levels(static_cast<size_t>(area.Width()));
  for (int32_t y = area.top; y < area.bottom; ++y) {
    fetch(y, levels);
    const MutableByteSpan row = raster->rows.Row(y).subspan(area.left * step);
    for (size_t x = 0; x < levels.size(); ++x) row[x * step + offset] = levels[x];
  }
  return kOk;
}

}  // namespace

ErrCode IQV_LockRows(CImagePage* page, int32_t first_row, int32_t count, ImgRows* rows) {
  return Img_EditPage(page, [&](Raster& raster) {
    if (first_row < 0 || count < 1 || int64_t{first_row} + count > raster.Height()) {
      return kErrImgArgument;
    }
    *rows = {raster.rows.Row(first_row).data(), raster.Bounds().right, count, raster.rows.Stride(),
             raster.rows.RowBytes()};
    return kOk;
  });
}

ErrCode IQV_UnlockRows(CImagePage* page, ImgRows* rows) {
  *rows = {};
  return IQV_CheckPage(page);
}

ErrCode IQV_GetPixel(CImagePage* page, int32_t x, int32_t y, uint32_t* color) {
  return Img_ReadPage(page, [&](const Raster& raster) {
    if (!Contains(raster, x, y)) return kErrImgArgument;
    Bgra pixel;
    CRowUnpacker(raster).Unpack(x, y, {&pixel, 1});
    *color = pixel.Rgb() | (Img_HasAlpha(page->Type()) ? uint32_t{pixel.alpha} << 24 : 0);
    return kOk;
  });
}

ErrCode IQV_GetPixelIndex(CImagePage* page, int32_t x, int32_t y, uint32_t* index) {
  return Img_ReadPage(page, [&](const Raster& raster) {
    if (raster.rows.BitsPerPixel() > 8) return kErrImgPixelType;
    if (!Contains(raster, x, y)) return kErrImgArgument;
    const ByteSpan row = raster.rows.Row(y);
    *index = raster.format.type == PagePixelType::kIndexed1 ? Img_GetBit(row, x) : row[x];
    return kOk;
  });
}

ErrCode IQV_GetPalette(CImagePage* page, std::vector<PaletteEntry>* entries) {
  return Img_ReadDescription(page, [&](const PixelFormat& format) {
    entries->assign(format.Colors().begin(), format.Colors().end());
    return kOk;
  });
}

ErrCode IQV_GetPaletteEntry(CImagePage* page, uint32_t index, uint32_t* color) {
  return Img_ReadPage(page, [&](const Raster& raster) {
    if (index >= raster.format.colors_used) return kErrImgArgument;
    *color = Bgra::Opaque(raster.format.palette[index]).Rgb();
    return kOk;
  });
}

ErrCode IQV_SetPalette(CImagePage* page, std::span<const PaletteEntry> entries) {
  return Img_Call(page, [&]() -> ErrCode {
    // The rows of a page read again from its file are indexes into whatever palette it has.
    if (!page->IsPending() || !page->RowOpener()) RETURN_IF_FAILED(page->Rasterize());
    PixelFormat& format = page->Pixels().format;
    if (Img_IsGrayType(format.type)) return kOk;
    if (!Img_IsIndexed(format.type)) return kErrImgPixelType;
    if (entries.empty()) return kErrImgArgument;
    format.SetColors(entries);
    if (format.type == PagePixelType::kIndexed1) format.colors_used = 2;
    return kOk;
  });
}

ErrCode IQV_CompactPalette(CImagePage* page) {
  return Img_EditPage(page, [](Raster& raster) {
    Img_CompactPalette(&raster);
    return kOk;
  });
}

ErrCode IQV_CountColors(CImagePage* page, const ImgRect* area, uint32_t* count) {
  return Img_ReadPage(page, [&](const Raster& raster) {
    *count = Img_CountColors(raster, raster.Clip(area));
    return kOk;
  });
}

ErrCode IQV_CountColorsUpTo(CImagePage* page, uint32_t most, uint32_t* count) {
  if (!count) return kErrImgArgument;
  return Img_Call(page, [&]() -> ErrCode {
    if (!page->RowSource()) {
      RETURN_IF_FAILED(IQV_CountColors(page, nullptr, count));
      *count = std::min(*count, most + 1);
      return kOk;
    }
    const std::unique_ptr<CPageRowSource> rows = page->TakeRowSource();
    Raster line;
    RETURN_IF_FAILED(line.Create(page->Width(), 1, page->Pixels().format));
    std::vector<bool> seen(size_t{1} << 24);
    *count = 0;
    for (uint32_t y = 0; y < page->Height() && *count <= most; ++y) {
      RETURN_IF_FAILED(rows->NextRow(line.rows.Row(0)));
      CRowUnpacker(line).ForEachRow(line.Bounds(), [&](uint32_t, PixelSpan pixels) {
        for (const Bgra pixel : pixels) {
          if (*count > most) break;
          if (!seen[pixel.Rgb()]) ++*count;
          seen[pixel.Rgb()] = true;
        }
        return true;
      });
    }
    return kOk;
  });
}

ErrCode IQV_IsPageGray(CImagePage* page, bool* gray) {
  return Img_ReadPage(page, [&](const Raster& raster) {
    *gray = Img_IsGray(raster);
    return kOk;
  });
}

ErrCode IQV_HasPartialAlpha(CImagePage* page, bool* partial) {
  if (!partial) return kErrImgArgument;
  *partial = false;
  return Img_ReadPage(page, [&](const Raster& raster) {
    if (!Img_HasAlpha(raster.format.type)) return kOk;
    // The alpha is the last byte of each pixel, after the gray or the blue, green and red.
    const size_t step = raster.rows.BitsPerPixel() / 8;
    for (uint32_t y = 0; y < raster.Height() && !*partial; ++y) {
      const ByteSpan row = raster.rows.Row(y);
      for (size_t at = step - 1; at < row.size(); at += step) {
        if (row[at] != 0 && row[at] != 255) {
          *partial = true;
          break;
        }
      }
    }
    return kOk;
  });
}

ErrCode IQV_ConvertPage(CImagePage* page, PagePixelType type) {
  return Img_Call(page, [&] {
    if (type == page->Type()) return kOk;
    if (Img_BitsPerPixel(type) == 0) return kErrImgPixelType;
    RETURN_IF_FAILED(page->Rasterize(PagePixelType::kRgba32));
    return Convert(&page->Pixels(), type);
  });
}

ErrCode IQV_ReduceColors(CImagePage* page, uint32_t colors, std::span<const PaletteEntry> palette,
                         bool dither) {
  if (colors < 2 || colors > kMaxColors) return kErrImgArgument;
  return Img_EditPage(page, [&](Raster& raster) {
    const PagePixelType type = colors == 2 ? PagePixelType::kIndexed1 : PagePixelType::kIndexed8;
    if (palette.empty())
      return Reduce(&raster, type, Img_BuildPalette(raster, RoomForColors(raster, colors), dither),
                    dither);
    return Reduce(&raster, type, palette.first(std::min<size_t>(colors, palette.size())), dither);
  });
}

ErrCode IQV_FlattenAlpha(CImagePage* page) {
  return Img_Call(page, [&] {
    if (!Img_HasAlpha(page->Type())) return kOk;
    RETURN_IF_FAILED(page->Decode());
    Raster& raster = page->Pixels();
    Img_EditRows(&raster, raster.Bounds(), [&](uint32_t, PixelSpan pixels) {
      Img_FlattenPixels(pixels, raster.format.Backdrop());
    });
    return kOk;
  });
}

ErrCode IQV_MakeOpaque(CImagePage* page) {
  return Img_Call(page, [&] {
    if (!Img_HasAlpha(page->Type())) return kOk;
    RETURN_IF_FAILED(page->Decode());
    Raster& raster = page->Pixels();
    const PagePixelType type = raster.format.type == PagePixelType::kGrayAlpha16
                                   ? PagePixelType::kGray8
                                   : PagePixelType::kRgb24;
    return Img_ConvertKeyed(&raster, PixelFormat::Of(type, raster.format.background_color), false,
                            true);
  });
}

ErrCode IQV_PaintTransparent(CImagePage* page, uint32_t color) {
  return Img_Call(page, [&] {
    RETURN_IF_FAILED(page->Decode());
    return page->IsVector() ? kOk : Img_PaintKey(&page->Pixels(), color);
  });
}

ErrCode IQV_AdjustColors(CImagePage* page, double brightness, double contrast, double gamma,
                         const ImgRect* area) {
  return Img_EditPage(page, [&](Raster& raster) {
    Img_ApplyCurve(&raster, raster.Clip(area), Img_AdjustmentCurve(brightness, contrast, gamma));
    return kOk;
  });
}

ErrCode IQV_FillChannel(CImagePage* page, const ImgRect* area, ImgChannel channel, uint8_t value) {
  return Img_EditPage(page, [&](Raster& raster) {
    return SetChannel(&raster, raster.Clip(area), channel,
                      [value](int32_t, Bytes& levels) { std::ranges::fill(levels, value); });
  });
}

ErrCode IQV_CopyChannel(CImagePage* page, ImgChannel channel, CImagePage* source,
                        ImgChannel source_channel) {
  return Img_EditPage(page, [&](Raster& raster) {
    return Img_ReadPage(source, [&](const Raster& from) {
      if (!HasChannel(from, source_channel)) return kErrImgPixelType;
      const ImgRect source_bounds = from.Bounds();
      const ImgRect area = raster.Clip(&source_bounds);
      const CRowUnpacker unpacker(from);
      std::vector<Bgra> pixels(area.right);
      return SetChannel(&raster, area, channel, [&](int32_t y, Bytes& levels) {
        unpacker.Unpack(0, y, pixels);
        std::ranges::transform(pixels, levels.begin(), MemberOf(source_channel));
      });
    });
  });
}
