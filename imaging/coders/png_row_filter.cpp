#include "imaging/coders/png_row_filter.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <limits>

namespace {

size_t PixelBytes(uint32_t bits_per_pixel) {
  return std::max<size_t>(1, (size_t{bits_per_pixel} + 7) / 8);
}

int Paeth(int left, int above, int corner) {
  const int to_left = std::abs(above - corner);
  const int to_above = std::abs(left - corner);
  const int to_corner = std::abs(left + above - 2 * corner);
  const int other = to_above <= to_corner ? above : corner;
  return to_left <= std::min(to_above, to_corner) ? left : other;
}

// Calls `store(i, prediction)` for each byte in order; `row` may be what `store` writes.
template <typename Store>
void Predict(PngFilter filter, ByteSpan row, const uint8_t* previous, size_t step, Store store) {
  const auto run = [&](auto predict) {
    const size_t first = std::min(step, row.size());
    for (size_t i = 0; i < first; ++i) store(i, predict(0, previous[i], 0));
    for (size_t i = first; i < row.size(); ++i) {
      store(i, predict(row[i - step], previous[i], previous[i - step]));
    }
  };
  switch (filter) {
    case PngFilter::kNone:
      return run([](int, int, int) { return 0; });
    case PngFilter::kSub:
      return run([](int left, int, int) { return left; });
    case PngFilter::kUp:
      return run([](int, int above, int) { return above; });
    case PngFilter::kAverage:
      return run([](int left, int above, int) { return (left + above) / 2; });
    case PngFilter::kPaeth:
      return run([](int left, int above, int corner) { return Paeth(left, above, corner); });
  }
}

// The sum of the bytes' magnitudes as signed values.
uint64_t Cost(ByteSpan filtered) {
  uint64_t sum = 0;
  for (const uint8_t byte : filtered) sum += std::abs(static_cast<int8_t>(byte));
  return sum;
}

}  // namespace

void Codec_PngUnfilterRow(MutableByteSpan row, ByteSpan previous, uint32_t bits_per_pixel,
                          uint8_t filter_type) {
  const auto filter = static_cast<PngFilter>(filter_type);
  if (filter == PngFilter::kNone) return;
  Predict(filter, row, previous.data(), PixelBytes(bits_per_pixel),
          [bytes = row.data()](size_t i, int prediction) { bytes[i] += prediction; });
}

CPngRowFilter::CPngRowFilter(size_t row_bytes, uint32_t bits_per_pixel, PngFilterMask enabled)
    : pixel_bytes_(PixelBytes(bits_per_pixel)),
      enabled_(enabled & kPngAllFilters),
      previous_(row_bytes),
      best_(row_bytes + 1),
      trial_(row_bytes + 1) {
  if (enabled_ == 0) enabled_ = Codec_PngFilterMask(PngFilter::kNone);
}

ByteSpan CPngRowFilter::ChooseFilter(ByteSpan row) {
  row = row.first(previous_.size());
  uint64_t best_cost = std::numeric_limits<uint64_t>::max();
  for (const PngFilter filter : {PngFilter::kNone, PngFilter::kSub, PngFilter::kUp,
                                 PngFilter::kAverage, PngFilter::kPaeth}) {
    if (!(enabled_ & Codec_PngFilterMask(filter))) continue;
    trial_[0] = static_cast<uint8_t>(filter);
    Predict(filter, row, previous_.data(), pixel_bytes_,
            [in = row.data(), out = trial_.data() + 1](size_t i, int prediction) {
              out[i] = static_cast<uint8_t>(in[i] - prediction);
            });
    const uint64_t cost = std::has_single_bit(enabled_) ? 0 : Cost(ByteSpan(trial_).subspan(1));
    if (cost >= best_cost) continue;
    best_cost = cost;
    best_.swap(trial_);
    if (cost == 0) break;
  }
  std::ranges::copy(row, previous_.begin());
  return best_;
}
