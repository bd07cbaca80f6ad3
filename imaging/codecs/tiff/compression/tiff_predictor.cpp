#include "imaging/codecs/tiff/compression/tiff_predictor.h"

bool Tiff_CanUndoDifferences(const TiffLayout& layout) {
  return layout.bits % 8 == 0 && layout.subsampling_x == 1;
}

void Tiff_UndoDifferences(const TiffLayout& layout, MutableByteSpan row) {
  const size_t size = layout.bits / 8;
  const size_t pixel_size = size * layout.SamplesInTile();
  if (size == 1) {
    for (size_t i = pixel_size; i < row.size(); ++i) row[i] += row[i - pixel_size];
    return;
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

void Tiff_TakeDifferences(const TiffLayout& layout, MutableByteSpan row) {
  for (size_t i = row.size(); i-- > layout.samples;) row[i] -= row[i - layout.samples];
}
