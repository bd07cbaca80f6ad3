#include "imaging/core/pixels/palette_mapper.h"

#include <algorithm>

namespace {

constexpr int kCacheBits = 6;
constexpr int kDroppedBits = 8 - kCacheBits;
constexpr int16_t kUnknown = -1;

uint8_t CellCentre(uint8_t level) {
  return static_cast<uint8_t>(level >> kDroppedBits << kDroppedBits | 1 << (kDroppedBits - 1));
}

}  // namespace

CPaletteMapper::CPaletteMapper(const PixelFormat& format, bool dither, uint32_t reserved)
    : palette_(format.palette),
      count_(std::clamp(format.colors_used, 1u, 1u << Img_BitsPerPixel(format.type))),
      // With nothing else to take, the reserved entry is taken after all.
      reserved_(count_ > 1 ? reserved : kImgNoColor),
      gray_(format.HasGrayPalette()),
      dither_(dither) {
  if (gray_) {
    for (size_t level = 0; level < by_luminance_.size(); ++level) {
      by_luminance_[level] = Search(Bgra::Opaque(PaletteEntry::Gray(static_cast<uint8_t>(level))));
    }
    return;
  }
  cache_.assign(size_t{1} << 3 * kCacheBits, kUnknown);
  // Backwards, so that the first of two equal entries wins.
  for (uint32_t i = count_; i-- > 0;) {
    if (i == reserved_) continue;
    const PaletteEntry entry = palette_[i];
    exact_indexes_[*exact_.Add(entry.blue, entry.green, entry.red)] = static_cast<uint8_t>(i);
  }
}

uint8_t CPaletteMapper::Search(Bgra color) const {
  // The index rides in the low byte, which keeps the loop free of branches.
  uint32_t best = UINT32_MAX;
  for (uint32_t i = 0; i < count_; ++i) {
    const int blue = color.blue - palette_[i].blue;
    const int green = color.green - palette_[i].green;
    const int red = color.red - palette_[i].red;
    const auto distance =
        i == reserved_ ? 0xFFFFFFu : static_cast<uint32_t>(blue * blue + green * green + red * red);
    best = std::min(best, distance << 8 | i);
  }
  return static_cast<uint8_t>(best);
}

uint8_t CPaletteMapper::Nearest(Bgra color) {
  if (gray_) return by_luminance_[color.Luminance()];
  if (const auto known = exact_.Find(color.blue, color.green, color.red)) {
    return exact_indexes_[*known];
  }
  int16_t& cell =
      cache_[(color.red >> kDroppedBits << kCacheBits | color.green >> kDroppedBits) << kCacheBits |
             color.blue >> kDroppedBits];
  if (cell == kUnknown) {
    cell = Search({CellCentre(color.blue), CellCentre(color.green), CellCentre(color.red)});
  }
  return static_cast<uint8_t>(cell);
}

void CPaletteMapper::MapRow(std::span<const Bgra> pixels, MutableByteSpan indexes) {
  if (!dither_) {
    std::ranges::transform(pixels, indexes.begin(), [this](Bgra pixel) { return Nearest(pixel); });
  } else if (gray_) {
    DiffuseRow<1>(pixels, indexes);
  } else {
    DiffuseRow<3>(pixels, indexes);
  }
}

// Rows alternate in direction, which keeps the error from drawing diagonal streaks.
template <size_t kChannels>
void CPaletteMapper::DiffuseRow(std::span<const Bgra> pixels, MutableByteSpan indexes) {
  const size_t width = pixels.size();
  errors_.resize((width + 2) * kChannels);
  next_errors_.assign(errors_.size(), 0);
  const ptrdiff_t ahead = leftward_ ? -ptrdiff_t{kChannels} : ptrdiff_t{kChannels};
  for (size_t i = 0; i < width; ++i) {
    const size_t x = leftward_ ? width - 1 - i : i;
    int32_t* here = &errors_[(x + 1) * kChannels];
    int32_t* below = &next_errors_[(x + 1) * kChannels];
    const Bgra pixel = pixels[x];
    uint8_t wanted[] = {kChannels == 1 ? pixel.Luminance() : pixel.blue, pixel.green, pixel.red};
    for (size_t c = 0; c < kChannels; ++c) {
      wanted[c] = static_cast<uint8_t>(std::clamp(wanted[c] + ((here[c] + 8) >> 4), 0, 255));
    }
    indexes[x] =
        kChannels == 1 ? by_luminance_[wanted[0]] : Nearest({wanted[0], wanted[1], wanted[2]});
    const PaletteEntry entry = palette_[indexes[x]];
    const uint8_t given[] = {entry.blue, entry.green, entry.red};
    for (ptrdiff_t c = 0; c < ptrdiff_t{kChannels}; ++c) {
      const int32_t error = wanted[c] - given[c];
      here[c + ahead] += 7 * error;
      below[c - ahead] += 3 * error;
      below[c] += 5 * error;
      below[c + ahead] += error;
    }
  }
  errors_.swap(next_errors_);
  leftward_ = !leftward_;
}
