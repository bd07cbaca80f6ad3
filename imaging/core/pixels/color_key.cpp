#include "imaging/core/pixels/color_key.h"

#include <algorithm>
#include <optional>

#include "imaging/core/pixels/row_packer.h"

namespace {

constexpr size_t kAllColors = size_t{1} << 24;

// The nearest of the levels that no pixel holds, or none.
std::optional<uint8_t> FreeLevel(const std::array<bool, 256>& used, uint8_t wanted) {
  for (int distance = 0; distance < 256; ++distance) {
    for (const int level : {wanted - distance, wanted + distance}) {
      if (level >= 0 && level < 256 && !used[level]) return static_cast<uint8_t>(level);
    }
  }
  return std::nullopt;
}

ErrCode WidenToBytes(Raster* raster) {
  Raster wide;
  PixelFormat format = raster->format;
  format.type = PagePixelType::kIndexed8;
  RETURN_IF_FAILED(wide.Create(raster->Width(), raster->Height(), format));
  for (uint32_t y = 0; y < raster->Height(); ++y) {
    const ByteSpan bits = raster->rows.Row(y);
    const MutableByteSpan bytes = wide.rows.Row(y);
    for (uint32_t x = 0; x < raster->Width(); ++x) bytes[x] = Img_GetBit(bits, x);
  }
  *raster = std::move(wide);
  return kOk;
}

}  // namespace

void CColorKey::NoteRow(uint32_t y, std::span<const Bgra> pixels) {
  if (size_t{y} * width_ >= clear_.size()) return;
  for (uint32_t x = 0; x < pixels.size() && x < width_; ++x) {
    if (pixels[x].alpha != 0) continue;
    clear_[size_t{y} * width_ + x] = true;
    any_ = true;
  }
}

ErrCode CColorKey::Apply(Raster* raster) const {
  if (!any_ || Img_HasAlpha(raster->format.type) || raster->Width() != width_ ||
      clear_.size() < size_t{width_} * raster->Height()) {
    return kOk;
  }
  switch (raster->format.type) {
    case PagePixelType::kGray8:
      KeyGray(raster);
      break;
    case PagePixelType::kRgb24:
      KeyColor(raster);
      break;
    case PagePixelType::kIndexed1:
      RETURN_IF_FAILED(WidenToBytes(raster));
      [[fallthrough]];
    case PagePixelType::kIndexed8:
      KeyIndexed(raster);
      break;
    default:
      break;
  }
  return kOk;
}

// With every level taken, the pixels that share the key's level move to the next one.
void CColorKey::KeyGray(Raster* raster) const {
  std::array<bool, 256> used{};
  for (uint32_t y = 0; y < raster->Height(); ++y) {
    const ByteSpan row = raster->rows.Row(y);
    for (uint32_t x = 0; x < width_; ++x) used[row[x]] = used[row[x]] || !IsClear(x, y);
  }
  const uint8_t backdrop = raster->format.Backdrop().Luminance();
  const uint8_t key = FreeLevel(used, backdrop).value_or(backdrop);
  const uint8_t moved = key == 255 ? 254 : key + 1;
  for (uint32_t y = 0; y < raster->Height(); ++y) {
    const MutableByteSpan row = raster->rows.Row(y);
    for (uint32_t x = 0; x < width_; ++x) {
      if (IsClear(x, y)) {
        row[x] = key;
      } else if (row[x] == key) {
        row[x] = moved;
      }
    }
  }
  raster->format.transparent_color = key * 0x010101u;
}

void CColorKey::KeyColor(Raster* raster) const {
  std::vector<bool> used(kAllColors);
  const auto color_at = [](ByteSpan row, uint32_t x) {
    return Bgra{row[3 * x], row[3 * x + 1], row[3 * x + 2], 255}.Rgb();
  };
  for (uint32_t y = 0; y < raster->Height(); ++y) {
    const ByteSpan row = raster->rows.Row(y);
    for (uint32_t x = 0; x < width_; ++x) {
      if (!IsClear(x, y)) used[color_at(row, x)] = true;
    }
  }
  // Flipping the low bits first finds a colour next to the backdrop.
  const uint32_t backdrop = raster->format.Backdrop().Rgb();
  uint32_t change = 0;
  while (change < kAllColors && used[backdrop ^ change]) ++change;
  if (change == kAllColors) return;
  const Bgra key = Bgra::FromColor(backdrop ^ change);
  for (uint32_t y = 0; y < raster->Height(); ++y) {
    const MutableByteSpan row = raster->rows.Row(y);
    for (uint32_t x = 0; x < width_; ++x) {
      if (!IsClear(x, y)) continue;
      row[3 * x] = key.blue;
      row[3 * x + 1] = key.green;
      row[3 * x + 2] = key.red;
    }
  }
  raster->format.transparent_color = key.Rgb();
}

// A spare entry takes the backdrop's colour; a full palette gives up an entry that no other
// pixel uses.
void CColorKey::KeyIndexed(Raster* raster) const {
  PixelFormat& format = raster->format;
  std::array<bool, 256> used{};
  for (uint32_t y = 0; y < raster->Height(); ++y) {
    const ByteSpan row = raster->rows.Row(y);
    for (uint32_t x = 0; x < width_; ++x) used[row[x]] = used[row[x]] || !IsClear(x, y);
  }
  uint32_t key = format.colors_used;
  if (key < format.palette.size()) {
    const Bgra backdrop = format.Backdrop();
    format.palette[key] = {backdrop.blue, backdrop.green, backdrop.red};
    ++format.colors_used;
  } else {
    const auto free = std::ranges::find(used, false);
    if (free == used.end()) return;
    key = static_cast<uint32_t>(free - used.begin());
  }
  for (uint32_t y = 0; y < raster->Height(); ++y) {
    const MutableByteSpan row = raster->rows.Row(y);
    for (uint32_t x = 0; x < width_; ++x) {
      if (IsClear(x, y)) row[x] = static_cast<uint8_t>(key);
    }
  }
  format.transparent_color = key;
}

ErrCode Img_PaintKey(Raster* raster, uint32_t color) {
  PixelFormat& format = raster->format;
  if (format.transparent_color == kImgNoColor || Img_HasAlpha(format.type)) return kOk;
  const Bgra paint = Bgra::FromColor(color | kImgOpaque);
  if (Img_IsIndexed(format.type)) {
    if (format.transparent_color < format.colors_used) {
      format.palette[format.transparent_color] = {paint.blue, paint.green, paint.red};
    }
    format.transparent_color = kImgNoColor;
    return kOk;
  }
  PixelFormat painted = format;
  painted.transparent_color = kImgNoColor;
  if (!paint.IsGray()) painted.type = PagePixelType::kRgb24;
  Raster result;
  RETURN_IF_FAILED(result.Create(raster->Width(), raster->Height(), painted));
  CRowPacker packer(painted);
  CRowUnpacker(*raster).ForEachRow(raster->Bounds(), [&](uint32_t y, PixelSpan pixels) {
    for (Bgra& pixel : pixels) {
      if (pixel.alpha == 0) pixel = paint;
    }
    packer.Pack(pixels, result.rows.Row(y));
    return true;
  });
  *raster = std::move(result);
  return kOk;
}
