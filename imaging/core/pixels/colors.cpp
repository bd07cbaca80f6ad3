#include "imaging/core/pixels/colors.h"

#include <algorithm>

#include "base/checked_math.h"
#include "imaging/core/pixels/color_key.h"
#include "imaging/core/pixels/row_packer.h"
#include "imaging/core/pixels/row_unpacker.h"

namespace {

// `shape` maps levels from 0 to 1.
template <typename Shape>
ToneCurve MakeCurve(Shape shape) {
  ToneCurve curve;
  for (size_t i = 0; i < curve.size(); ++i) curve[i] = RoundCast<uint8_t>(255 * shape(i / 255.0));
  return curve;
}

template <typename Color>
void ApplyCurve(const ToneCurve& curve, std::span<Color> colors) {
  for (Color& color : colors) {
    color.blue = curve[color.blue];
    color.green = curve[color.green];
    color.red = curve[color.red];
  }
}

std::array<bool, 256> FindUsedIndexes(const CFrameBuffer& rows) {
  std::array<bool, 256> used{};
  for (uint32_t y = 0; y < rows.Height(); ++y) {
    for (const uint8_t index : rows.Row(y)) used[index] = true;
  }
  return used;
}

}  // namespace

ToneCurve Img_AdjustmentCurve(double brightness, double contrast, double gamma) {
  const double exponent = 100 / std::max(100 + gamma, 1.0);
  return MakeCurve([&](double level) {
    const double adjusted = (level - 0.5) * (1 + contrast / 100) + 0.5 + brightness / 100;
    return std::pow(std::clamp(adjusted, 0.0, 1.0), exponent);
  });
}

ToneCurve Img_GammaCurve(double gamma) {
  return MakeCurve([gamma](double level) { return std::pow(level, 1 / gamma); });
}

ToneCurve Img_InversionCurve() {
  return MakeCurve([](double level) { return 1 - level; });
}

void Img_ApplyCurve(Raster* raster, const ImgRect& area, const ToneCurve& curve) {
  if (curve == MakeCurve(std::identity())) return;
  PixelFormat& format = raster->format;
  if (Img_IsIndexed(format.type) && area == raster->Bounds()) {
    return ApplyCurve(curve, std::span(format.palette).first(format.colors_used));
  }
  Img_EditRows(raster, area, [&](uint32_t, PixelSpan pixels) { ApplyCurve(curve, pixels); });
}

void Img_EditRows(Raster* raster, const ImgRect& area,
                  const std::function<void(uint32_t y, PixelSpan pixels)>& edit) {
  // An edit can give an opaque pixel the colour of the key, where it would vanish.
  CRowPacker packer(raster->format, false, ColorKey::kApply);
  CRowUnpacker(*raster).ForEachRow(area, [&](uint32_t y, PixelSpan pixels) {
    edit(y, pixels);
    packer.Pack(pixels, raster->rows.Row(y), area.left);
    return true;
  });
}

void Img_Fill(Raster* raster, uint32_t color) {
  if (!Img_HasAlpha(raster->format.type)) color |= kImgOpaque;
  std::vector<Bgra> pixels(raster->Width(), Bgra::FromColor(color));
  CRowPacker(raster->format).Pack(pixels, raster->rows.Row(0));
  for (uint32_t y = 1; y < raster->Height(); ++y) {
    std::ranges::copy(raster->rows.Row(0), raster->rows.Row(y).begin());
  }
}

ErrCode Img_Convert(Raster* raster, const PixelFormat& format, bool dither) {
  const bool keyed = raster->format.transparent_color != kImgNoColor;
  return Img_ConvertKeyed(raster, format, dither, keyed && !Img_HasAlpha(format.type));
}

ErrCode Img_ConvertKeyed(Raster* raster, const PixelFormat& format, bool dither, bool key_clear) {
  Raster result;
  RETURN_IF_FAILED(result.Create(raster->Width(), raster->Height(), format));
  CRowPacker packer(format, dither);
  CColorKey key(key_clear ? raster->Width() : 0, raster->Height());
  CRowUnpacker(*raster).ForEachRow(raster->Bounds(), [&](uint32_t y, PixelSpan pixels) {
    if (key_clear) key.NoteRow(y, pixels);
    packer.Pack(pixels, result.rows.Row(y));
    return true;
  });
  *raster = std::move(result);
  return key_clear ? key.Apply(raster) : kOk;
}

void Img_SwapRedBlue(PagePixelType type, MutableByteSpan row) {
  if (type != PagePixelType::kRgb24 && type != PagePixelType::kRgba32) return;
  const size_t step = Img_BitsPerPixel(type) / 8;
  for (size_t i = 0; i + step <= row.size(); i += step) std::swap(row[i], row[i + 2]);
}

uint32_t Img_CountColors(const Raster& raster, const ImgRect& area) {
  std::vector<bool> seen(size_t{1} << 24);
  uint32_t count = 0;
  CRowUnpacker(raster).ForEachRow(area, [&](uint32_t, PixelSpan pixels) {
    for (const Bgra pixel : pixels) {
      if (seen[pixel.Rgb()]) continue;
      seen[pixel.Rgb()] = true;
      ++count;
    }
    return true;
  });
  return count;
}

bool Img_IsGray(const Raster& raster) {
  if (Img_IsIndexed(raster.format.type)) return raster.format.HasGrayPalette();
  return Img_IsGrayType(raster.format.type) ||
         CRowUnpacker(raster).ForEachRow(raster.Bounds(), [](uint32_t, PixelSpan pixels) {
           return std::ranges::all_of(pixels, &Bgra::IsGray);
         });
}

void Img_CompactPalette(Raster* raster) {
  PixelFormat& format = raster->format;
  if (format.type != PagePixelType::kIndexed8) return;
  const std::array<bool, 256> used = FindUsedIndexes(raster->rows);
  std::array<uint8_t, 256> new_indexes{};
  std::vector<PaletteEntry> kept;
  for (size_t i = 0; i < used.size(); ++i) {
    new_indexes[i] = static_cast<uint8_t>(kept.size());
    if (used[i]) kept.push_back(format.palette[i]);
  }
  for (uint32_t y = 0; y < raster->Height(); ++y) {
    for (uint8_t& index : raster->rows.Row(y)) index = new_indexes[index];
  }
  format.SetColors(kept);
  const uint32_t key = format.transparent_color;
  format.transparent_color = key < used.size() && used[key] ? new_indexes[key] : kImgNoColor;
}

void Img_CoverIndexes(Raster* raster) {
  PixelFormat& format = raster->format;
  if (format.type == PagePixelType::kIndexed1) format.colors_used = 2;
  if (format.type != PagePixelType::kIndexed8) return;
  const std::array<bool, 256> used = FindUsedIndexes(raster->rows);
  for (uint32_t i = format.colors_used; i < used.size(); ++i) {
    if (used[i]) format.colors_used = i + 1;
  }
}
