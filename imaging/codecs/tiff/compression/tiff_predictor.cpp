#include "imaging/codecs/tiff/compression/tiff_predictor.h"

#include <cstring>

bool Tiff_CanUndoDifferences(const TiffLayout& layout) {
  return layout.bits % 8 == 0 && layout.subsampling_x == 1;
}

namespace {

// The sums of the last pixel stay in registers, named one by one so that compilers keep them
// there; adding to the bytes just stored would wait on each of them.
void AddUpGray(MutableByteSpan row) {
  uint8_t sum = 0;
  for (uint8_t& value : row) value = sum += value;
}

void AddUpThree(MutableByteSpan row) {
  uint8_t* bytes = row.data();
  uint8_t* const end = bytes + row.size() / 3 * 3;
  uint8_t a = 0, b = 0, c = 0;
  for (; bytes != end; bytes += 3) {
    bytes[0] = a += bytes[0];
    bytes[1] = b += bytes[1];
    bytes[2] = c += bytes[2];
  }
  if (row.size() % 3 != 0) bytes[0] += a;
  if (row.size() % 3 == 2) bytes[1] += b;
}

void AddUpFour(MutableByteSpan row) {
  uint8_t* bytes = row.data();
  uint8_t* const end = bytes + row.size() / 4 * 4;
  uint8_t a = 0, b = 0, c = 0, d = 0;
  for (; bytes != end; bytes += 4) {
    bytes[0] = a += bytes[0];
    bytes[1] = b += bytes[1];
    bytes[2] = c += bytes[2];
    bytes[3] = d += bytes[3];
  }
  const uint8_t sums[] = {a, b, c};
  for (size_t i = 0; i < row.size() % 4; ++i) bytes[i] += sums[i];
}

}  // namespace

void Tiff_UndoDifferences(const TiffLayout& layout, MutableByteSpan row) {
  const size_t size = layout.bits / 8;
  const size_t pixel_size = size * layout.SamplesInTile();
  if (size == 1) {
    switch (pixel_size) {
      case 1:
        return AddUpGray(row);
      case 3:
        return AddUpThree(row);
      case 4:
        return AddUpFour(row);
      default:
        for (size_t i = pixel_size; i < row.size(); ++i) row[i] += row[i - pixel_size];
        return;
    }
  }
  for (size_t sample = pixel_size; sample < row.size(); sample += size) {
    unsigned carry = 0;
    for (size_t digit = 0; digit < size; ++digit, carry >>= 8) {
      const size_t i = sample + (layout.order == ByteOrder::kLittle ? digit : size - 1 - digit);
      carry += row[i] + row[i - pixel_size];
      row[i] = static_cast<uint8_t>(carry);
    }
  }
}

// From the end, so that each sample takes the one a pixel before it as the row holds it. Eight at a
// time in a 64-bit word whose bytes borrow nothing from each other: a loop of single bytes reloads
// the distance after each store, and runs at the speed of wherever the linker puts it.
void Tiff_TakeDifferences(const TiffLayout& layout, MutableByteSpan row) {
  constexpr uint64_t kHigh = 0x8080808080808080;
  const size_t distance = layout.samples;
  uint8_t* const bytes = row.data();
  size_t end = row.size();
  for (; end >= distance + sizeof(uint64_t); end -= sizeof(uint64_t)) {
    uint64_t value = 0, before = 0;
    std::memcpy(&value, bytes + end - sizeof(value), sizeof(value));
    std::memcpy(&before, bytes + end - sizeof(value) - distance, sizeof(before));
    value = ((value | kHigh) - (before & ~kHigh)) ^ ((value ^ ~before) & kHigh);
    std::memcpy(bytes + end - sizeof(value), &value, sizeof(value));
  }
  for (size_t i = end; i-- > distance;) bytes[i] -= bytes[i - distance];
}
