#include "imaging/codecs/jng/jng_header.h"

#include <algorithm>
#include <bit>

#include "base/byte_writer.h"

namespace {

using Type = CodecImageType;

constexpr size_t kHeaderSize = 16;
constexpr uint8_t kTypeBase = 8;
constexpr uint8_t kTypeColor = 2;
constexpr uint8_t kTypeAlpha = 4;
constexpr uint8_t kOldColorWithAlpha = 129;
constexpr uint8_t kJpegMethod = 8;
constexpr uint8_t kDeepPrecision = 12;

// By colour, alpha and depth, in this order of weight.
constexpr Type kImageTypes[] = {Type::kGray8, Type::kGray12, Type::kGrayAlpha8, Type::kGrayAlpha12,
                                Type::kRgb8,  Type::kRgb12,  Type::kRgba8,      Type::kRgba12};

}  // namespace

std::optional<JngHeader> JngHeader::Parse(ByteSpan data) {
  if (data.size() != kHeaderSize) return std::nullopt;
  CByteReader in(data);
  JngHeader header{in.U32(), in.U32()};
  const uint8_t type = in.U8();
  header.color = type == kOldColorWithAlpha || (type & kTypeColor);
  header.alpha = type == kOldColorWithAlpha || (type & kTypeAlpha);
  if (in.U8() == kDeepPrecision) header.precision = kDeepPrecision;
  in.Skip(1);  // the compression method
  header.progressive = in.U8() != 0;
  const uint8_t alpha_depth = in.U8();
  if (in.U8() == kJpegMethod || alpha_depth == 0) {
    header.alpha_type = JngAlphaType::kJpeg;
  } else if (std::has_single_bit(alpha_depth) && alpha_depth <= 16) {
    header.alpha_type = static_cast<JngAlphaType>(std::countr_zero(alpha_depth));
  } else if (header.alpha) {
    return std::nullopt;
  }
  return header;
}

std::optional<JngHeader> JngHeader::ForWriting(const CodecPageInfo& page) {
  const auto place = std::find(std::begin(kImageTypes), std::end(kImageTypes),
                               page.properties.GetInt<Type>(kPropImageType));
  if (place == std::end(kImageTypes)) return std::nullopt;
  const auto index = place - kImageTypes;
  JngHeader header{page.width, page.height, (index & 4) != 0, (index & 2) != 0};
  if (index & 1) header.precision = kDeepPrecision;
  const auto alpha_type = page.properties.GetInt<JngAlphaType>(kPropJngAlphaType);
  if (alpha_type >= JngAlphaType::kPng1 && alpha_type <= JngAlphaType::kJpeg) {
    header.alpha_type = *alpha_type;
  }
  return header;
}

Bytes JngHeader::Serialize() const {
  Bytes data;
  CByteWriter out(&data);
  out.U32(width);
  out.U32(height);
  out.U8(kTypeBase | (color ? kTypeColor : 0) | (alpha ? kTypeAlpha : 0));
  out.U8(precision);
  out.U8(kJpegMethod);
  out.U8(0);  // sequential
  out.U8(alpha ? static_cast<uint8_t>(AlphaDepth()) : 0);
  out.U8(alpha && alpha_type == JngAlphaType::kJpeg ? kJpegMethod : 0);
  data.resize(kHeaderSize);
  return data;
}

CodecImageType JngHeader::ImageType() const {
  return kImageTypes[color * 4 + alpha * 2 + (precision == kDeepPrecision)];
}

PagePixelType JngHeader::PixelType() const {
  if (color) return alpha ? PagePixelType::kRgba32 : PagePixelType::kRgb24;
  return alpha ? PagePixelType::kGrayAlpha16 : PagePixelType::kGray8;
}
