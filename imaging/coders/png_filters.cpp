#include "imaging/coders/png_filters.h"

#include <algorithm>
#include <cstdlib>

namespace {

enum FilterType : uint8_t { kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

int PredictPaeth(int left, int above, int corner) {
  const int to_left = std::abs(above - corner);
  const int to_above = std::abs(left - corner);
  const int to_corner = std::abs(left + above - 2 * corner);
  const int other = to_above <= to_corner ? above : corner;
  return to_left <= std::min(to_above, to_corner) ? left : other;
}

// Calls apply(i, prediction) from left to right; `plain` must be unfiltered up to i by then.
template <typename Apply>
void Predict(ByteSpan plain, ByteSpan previous, uint32_t bits_per_pixel, uint8_t filter_type,
             Apply apply) {
  const size_t size = plain.size();
  const size_t step = std::max<size_t>(1, (size_t{bits_per_pixel} + 7) / 8);
  const uint8_t* row = plain.data();
  const uint8_t* above = previous.data();
  const auto run = [&](auto predict) {
    for (size_t i = 0; i < std::min(step, size); ++i) apply(i, predict(0, above[i], 0));
    for (size_t i = step; i < size; ++i)
      apply(i, predict(row[i - step], above[i], above[i - step]));
  };
  switch (filter_type) {
    case kSub:
      return run([](int left, int, int) { return left; });
    case kUp:
      return run([](int, int up, int) { return up; });
    case kAverage:
      return run([](int left, int up, int) { return (left + up) / 2; });
    case kPaeth:
      return run([](int left, int up, int corner) { return PredictPaeth(left, up, corner); });
    default:
      return;
  }
}

}  // namespace

void Codec_PngUnfilterRow(MutableByteSpan row, ByteSpan previous, uint32_t bits_per_pixel,
                          uint8_t filter_type) {
  Predict(row, previous, bits_per_pixel, filter_type, [out = row.data()](size_t i, int predicted) {
    out[i] = static_cast<uint8_t>(out[i] + predicted);
  });
}

void Codec_PngFilterRow(ByteSpan row, ByteSpan previous, uint32_t bits_per_pixel,
                        uint8_t filter_type, MutableByteSpan filtered) {
  std::ranges::copy(row, filtered.begin());
  Predict(row, previous, bits_per_pixel, filter_type,
          [out = filtered.data()](size_t i, int predicted) {
            out[i] = static_cast<uint8_t>(out[i] - predicted);
          });
}
