#include "imaging/coders/jbig2/jbig2_bitmap.h"

#include <algorithm>
#include <bit>

#include "imaging/coders/coder_errors.h"
#include "imaging/coders/picture_limits.h"

namespace {

unsigned Combine(unsigned target, unsigned source, Jbig2Operator op) {
  switch (op) {
    case Jbig2Operator::kOr:
      return target | source;
    case Jbig2Operator::kAnd:
      return target & source;
    case Jbig2Operator::kXor:
      return target ^ source;
    case Jbig2Operator::kXnor:
      return ~(target ^ source);
    case Jbig2Operator::kReplace:
      return source;
  }
  return target;
}

// Combines the source row, which starts at column `origin`, into columns left to right - 1.
void ComposeRow(MutableByteSpan target, ByteSpan source, int64_t origin, int64_t left,
                int64_t right, Jbig2Operator op) {
  const auto source_byte = [&](int64_t i) -> unsigned {
    return static_cast<uint64_t>(i) < source.size() ? source[i] : 0;
  };
  const int64_t first = left / 8;
  const int64_t last = (right - 1) / 8;
  for (int64_t i = first; i <= last; ++i) {
    const int64_t bit = i * 8 - origin;
    const unsigned bits =
        (source_byte(bit >> 3) << 8 | source_byte((bit >> 3) + 1)) >> (8 - (bit & 7));
    unsigned mask = i == first ? 0xFF >> left % 8 : 0xFF;
    if (i == last) mask &= 0xFF << (7 - (right - 1) % 8);
    target[i] = static_cast<uint8_t>((target[i] & ~mask) | (Combine(target[i], bits, op) & mask));
  }
}

}  // namespace

ErrCode CJbig2Bitmap::Init(uint32_t width, uint32_t height) {
  if (!Img_IsSizeAllowed(std::max(width, 1u), std::max(height, 1u))) return kErrCodecsTooLarge;
  data_.assign((size_t{width} + 7) / 8 * height, 0);
  width_ = width;
  height_ = height;
  return kOk;
}

void CJbig2Bitmap::Fill(bool black) { std::ranges::fill(data_, black ? 0xFF : 0x00); }

void CJbig2Bitmap::Invert() {
  for (uint8_t& byte : data_) byte ^= 0xFF;
}

void CJbig2Bitmap::XorWith(const CJbig2Bitmap& other) {
  std::ranges::transform(data_, other.data_, data_.begin(), std::bit_xor());
}

void CJbig2Bitmap::Compose(const CJbig2Bitmap& source, int64_t x, int64_t y, Jbig2Operator op) {
  const int64_t left = std::max<int64_t>(x, 0);
  const int64_t right = std::min<int64_t>(x + source.width_, width_);
  const int64_t bottom = std::min<int64_t>(y + source.height_, height_);
  if (left >= right) return;
  for (int64_t row = std::max<int64_t>(y, 0); row < bottom; ++row) {
    ComposeRow(Row(row), source.Row(row - y), x, left, right, op);
  }
}

ErrCode CJbig2Bitmap::Extract(const Jbig2Box& box, CJbig2Bitmap* part) const {
  RETURN_IF_FAILED(part->Init(box.width, box.height));
  part->Compose(*this, -int64_t{box.x}, -int64_t{box.y}, Jbig2Operator::kReplace);
  return kOk;
}

Jbig2Box CJbig2Bitmap::FindContentBox() const {
  uint32_t left = width_, right = 0, top = height_, bottom = 0;
  for (uint32_t y = 0; y < height_; ++y) {
    const ByteSpan row = Row(y);
    for (uint32_t i = 0; i < row.size(); ++i) {
      const uint8_t bits = i + 1 < row.size() ? row[i] : row[i] & LastByteMask();
      if (bits == 0) continue;
      left = std::min(left, i * 8 + std::countl_zero(bits));
      right = std::max(right, i * 8 + 8 - std::countr_zero(bits));
      top = std::min(top, y);
      bottom = y + 1;
    }
  }
  return bottom == 0 ? Jbig2Box{0, 0, width_, height_}
                     : Jbig2Box{left, top, right - left, bottom - top};
}
