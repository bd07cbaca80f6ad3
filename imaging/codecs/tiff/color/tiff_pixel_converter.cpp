#include "imaging/codecs/tiff/color/tiff_pixel_converter.h"

#include <algorithm>

#include "base/error_registry.h"
#include "imaging/codecs/support/row_loops.h"
#include "imaging/codecs/tiff/color/dng_raw_converter.h"

namespace {

using enum TiffPhotometric;
using Gray = std::array<uint8_t, 1>;

constexpr uint32_t kCmykInkSet = 1;

// A pixel whose samples are whole bytes.
struct Pixel {
  uint8_t High(size_t sample) const { return bytes[sample * size + high_byte]; }
  uint32_t Value(size_t sample) const {
    return CByteReader({bytes + sample * size, size}, order).Unsigned(size);
  }

  const uint8_t* bytes;
  size_t size;  // of a sample
  size_t high_byte;
  ByteOrder order;
  uint32_t x;
  uint32_t y;
};

// `to_color` makes the page's colour bytes from the first `colors` samples of a Pixel.
template <typename ToColor>
CTiffPixelConverter ForEachPixel(const TiffLayout& layout, uint32_t colors, ToColor to_color) {
  const uint32_t alpha_index = layout.alpha_index;
  if (layout.bits % 8 != 0 || layout.samples < colors ||
      (alpha_index != 0 && alpha_index < colors)) {
    return nullptr;
  }
  return [=](const TiffRow& row) {
    const size_t size = layout.bits / 8;
    const size_t high_byte = layout.order == ByteOrder::kBig ? 0 : size - 1;
    Pixel pixel = {row.samples.data(), size, high_byte, layout.order, row.x, row.y};
    uint8_t* target = row.target.data();
    for (; pixel.x < row.x + row.count; ++pixel.x, pixel.bytes += size * layout.samples) {
      auto color = to_color(pixel);
      const unsigned alpha = pixel.High(alpha_index);
      if (layout.premultiplied && alpha != 0) {
        for (uint8_t& value : color) value = std::min((value * 255 + alpha / 2) / alpha, 255u);
      }
      target = std::ranges::copy(color, target).out;
      if (alpha_index != 0) *target++ = static_cast<uint8_t>(alpha);
    }
  };
}

// The commonest layout needs nothing else.
void SwapRedAndBlue(const TiffRow& row) {
  const uint8_t* source = row.samples.data();
  uint8_t* target = row.target.data();
  for (uint32_t left = row.count; left > 0; --left, source += 3, target += 3) {
    target[0] = source[2];
    target[1] = source[1];
    target[2] = source[0];
  }
}

// The same for rows that still hold horizontal differences, summed up on the way in one pass.
void AddUpAndSwapRedAndBlue(const TiffRow& row) {
  const uint8_t* source = row.samples.data();
  uint8_t* target = row.target.data();
  uint8_t red = 0, green = 0, blue = 0;
  for (uint32_t left = row.count; left > 0; --left, source += 3, target += 3) {
    target[2] = red += source[0];
    target[1] = green += source[1];
    target[0] = blue += source[2];
  }
}

CTiffPixelConverter SelectSingleSample(const TiffLayout& layout) {
  const uint32_t bits = layout.bits;
  if (layout.samples != 1 || 8 % bits != 0) return nullptr;
  if (bits == Img_BitsPerPixel(layout.PixelType())) {
    // A tile of a 1-bit page must start on a byte.
    if (layout.tile_width < layout.width && layout.tile_width * bits % 8 != 0) return nullptr;
    return [bits](const TiffRow& row) {
      std::copy_n(row.samples.begin(), (size_t{row.count} * bits + 7) / 8, row.target.begin());
    };
  }
  const uint32_t scale = layout.photometric == kPalette ? 1 : 255 / ((1 << bits) - 1);
  return [bits, scale](const TiffRow& row) {
    for (size_t i = 0; i < row.count; ++i)
      row.target[i] = Codec_GetPacked(row.samples, i, bits) * scale;
  };
}

CTiffPixelConverter SelectCmyk(const TiffLayout& layout, const CTiffDirectory& directory) {
  if (directory.GetInt(TiffTag::kInkSet, kCmykInkSet) != kCmykInkSet || layout.bits > 16)
    return nullptr;
  return ForEachPixel(layout, 4, [bits = layout.bits](const Pixel& pixel) {
    const int light = (1 << bits) - 1 - static_cast<int>(pixel.Value(3));
    const auto less = [&](size_t ink) {
      return static_cast<uint8_t>(std::max(light - static_cast<int>(pixel.Value(ink)), 0) >>
                                  (bits - 8));
    };
    return TiffBgr{less(2), less(1), less(0)};
  });
}

CTiffPixelConverter SelectYCbCr(const TiffLayout& layout, const CTiffDirectory& directory) {
  if (layout.bits != 8 || layout.subsampling_y != 1) return nullptr;
  const std::vector<double> luma = directory.GetDoubles(TiffTag::kYCbCrCoefficients, 3);
  const CTiffYCbCrConverter converter(luma.size() == 3 && luma[1] > 0
                                          ? TiffVector{luma[0], luma[1], luma[2]}
                                          : TiffVector{0.299, 0.587, 0.114});
  const size_t factor = layout.subsampling_x;
  if (factor == 1) {
    return ForEachPixel(layout, 3, [converter](const Pixel& pixel) {
      return converter.ToBgr(pixel.High(0), pixel.High(1), pixel.High(2));
    });
  }
  if (layout.SamplesInTile() != 3 || layout.alpha_index != 0) return nullptr;
  return [converter, factor](const TiffRow& row) {
    for (size_t i = 0; i < row.count; ++i) {
      const ByteSpan unit = row.samples.subspan(i / factor * (factor + 2));
      std::ranges::copy(converter.ToBgr(unit[i % factor], unit[factor], unit[factor + 1]),
                        &row.target[3 * i]);
    }
  };
}

CTiffPixelConverter SelectLab(const TiffLayout& layout) {
  if (layout.bits != 8) return nullptr;
  // CIE stores a* and b* with a sign, ICC with an offset.
  const uint8_t flip = layout.photometric == kIccLab ? 0x80 : 0;
  return ForEachPixel(layout, 3, [flip](const Pixel& pixel) {
    return Tiff_LabToBgr(pixel.High(0), static_cast<int8_t>(pixel.High(1) ^ flip),
                         static_cast<int8_t>(pixel.High(2) ^ flip));
  });
}

CTiffPixelConverter SelectLogarithmic(const TiffLayout& layout) {
  if (layout.samples != 1) return nullptr;
  if (layout.photometric == kLogL) {
    if (layout.bits != 16) return nullptr;
    return ForEachPixel(layout, 1, [](const Pixel& pixel) {
      return Gray{Tiff_LogLToGray(static_cast<int16_t>(pixel.Value(0)))};
    });
  }
  if (layout.bits < 24) return nullptr;
  const auto to_bgr = layout.bits == 24 ? Tiff_LogLuv24ToBgr : Tiff_LogLuv32ToBgr;
  return ForEachPixel(layout, 1, [to_bgr](const Pixel& pixel) { return to_bgr(pixel.Value(0)); });
}

CTiffPixelConverter SelectLinearRaw(const TiffLayout& layout, const CTiffDirectory& directory,
                                    const CTiffDirectory* owner) {
  CDngRawConverter converter;
  if (layout.bits != 16 || layout.samples != 3 || Err_Failed(converter.Setup(directory, owner))) {
    return nullptr;
  }
  return ForEachPixel(layout, 3, [converter](const Pixel& pixel) {
    return converter.ToBgr({1.0 * pixel.Value(0), 1.0 * pixel.Value(1), 1.0 * pixel.Value(2)},
                           pixel.x, pixel.y);
  });
}

CTiffPixelConverter Select(const TiffLayout& layout, const CTiffDirectory& directory,
                           const CTiffDirectory* owner, bool* takes_differences) {
  const uint8_t sign = layout.sample_format == TiffSampleFormat::kSigned ? 0x80 : 0;
  const auto level = [sign](const Pixel& pixel, size_t sample) -> uint8_t {
    return pixel.High(sample) ^ sign;
  };
  switch (layout.photometric) {
    case kWhiteIsZero:
    case kBlackIsZero:
      if (layout.samples == 1 && layout.bits <= 8 && sign == 0) return SelectSingleSample(layout);
      return ForEachPixel(layout, 1, [level](const Pixel& pixel) { return Gray{level(pixel, 0)}; });
    case kMask:
      return layout.bits == 1 ? SelectSingleSample(layout) : nullptr;
    case kPalette:
      return SelectSingleSample(layout);
    case kRgb:
      if (layout.bits == 8 && layout.samples == 3 && layout.alpha_index == 0 && sign == 0) {
        if (!takes_differences || layout.planar) return SwapRedAndBlue;
        *takes_differences = true;
        return AddUpAndSwapRedAndBlue;
      }
      return ForEachPixel(layout, 3, [level](const Pixel& pixel) {
        return TiffBgr{level(pixel, 2), level(pixel, 1), level(pixel, 0)};
      });
    case kSeparated:
      return SelectCmyk(layout, directory);
    case kYCbCr:
      return SelectYCbCr(layout, directory);
    case kCieLab:
    case kIccLab:
      return SelectLab(layout);
    case kLogL:
    case kLogLuv:
      return SelectLogarithmic(layout);
    case kLinearRaw:
      return SelectLinearRaw(layout, directory, owner);
    default:
      return nullptr;
  }
}

}  // namespace

ErrCode Tiff_SelectConverter(const TiffLayout& layout, const CTiffDirectory& directory,
                             const CTiffDirectory* owner, CTiffPixelConverter* converter,
                             bool* takes_differences) {
  if (takes_differences) *takes_differences = false;
  *converter = layout.sample_format == TiffSampleFormat::kFloatingPoint
                   ? nullptr
                   : Select(layout, directory, owner, takes_differences);
  return *converter ? kOk : Err_FailWith(kErrTiffColorSpace, layout.Describe());
}
