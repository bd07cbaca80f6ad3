#include "imaging/codecs/png/png_row_writer.h"

#include <algorithm>

#include "base/filters/flate.h"
#include "imaging/codecs/png/chunk_stream.h"
#include "imaging/codecs/support/format_errors.h"
#include "imaging/codecs/support/row_loops.h"
#include "imaging/coders/png_filters.h"

namespace {

constexpr int kMemoryLevel = 9;

// Bytes near zero, taken as signed, compress best.
uint64_t Cost(ByteSpan filtered) {
  uint64_t cost = 0;
  for (const uint8_t byte : filtered) cost += std::abs(static_cast<int8_t>(byte));
  return cost;
}

}  // namespace

CPngRowWriter::CPngRowWriter(CStream& stream, PngFilter filter, int32_t level_option)
    : stream_(stream), filter_(filter) {
  const bool given = level_option >= 1 && level_option <= kFlateBestLevel + 1;
  // A failure shows with the first row.
  deflater_.DeflateInit(given ? level_option - 1 : kFlateDefaultLevel, CZStream::kMaxWindowBits,
                        kMemoryLevel);
}

void CPngRowWriter::StartPass(uint32_t width, uint32_t bits_per_pixel) {
  bits_per_pixel_ = bits_per_pixel;
  previous_.assign((size_t{width} * bits_per_pixel + 7) / 8, 0);
  chosen_.resize(1 + previous_.size());
  candidate_.resize(chosen_.size());
}

void CPngRowWriter::ChooseFilter(ByteSpan row) {
  const bool try_all = filter_ == PngFilter::kBest;
  const auto first = static_cast<uint8_t>(try_all ? PngFilter::kNone : filter_);
  const auto last = static_cast<uint8_t>(try_all ? PngFilter::kPaeth : filter_);
  uint64_t best = UINT64_MAX;
  for (uint8_t type = first; type <= last; ++type) {
    const MutableByteSpan filtered = MutableByteSpan(candidate_).subspan(1);
    candidate_[0] = type;
    Codec_PngFilterRow(row, previous_, bits_per_pixel_, type, filtered);
    if (const uint64_t cost = try_all ? Cost(filtered) : 0; cost < best) {
      best = cost;
      chosen_.swap(candidate_);
    }
  }
}

ErrCode CPngRowWriter::WriteRow(ByteSpan row) {
  row = row.first(previous_.size());
  ChooseFilter(row);
  std::ranges::copy(row, previous_.begin());
  return Deflate(chosen_, ZFlush::kNone);
}

ErrCode CPngRowWriter::Finish() { return Deflate({}, ZFlush::kFinish); }

ErrCode CPngRowWriter::Deflate(ByteSpan data, ZFlush flush) {
  if (!deflater_.DeflateTo(data, flush, &pending_)) return kErrFormatCompression;
  ByteSpan rest = pending_;
  while (rest.size() >= (flush == ZFlush::kFinish ? 1 : kChunkDataSize)) {
    const size_t size = std::min(rest.size(), kChunkDataSize);
    RETURN_IF_FAILED(Codec_WriteChunk(stream_, kChunkImageData, rest.first(size)));
    rest = rest.subspan(size);
  }
  pending_.erase(pending_.begin(), pending_.end() - std::ssize(rest));
  return kOk;
}

void Codec_PngPackSamples(ByteSpan values, uint32_t depth, Bytes* samples) {
  if (depth == 8) return samples->assign(values.begin(), values.end());
  samples->assign((values.size() * depth + 7) / 8, 0);
  for (size_t i = 0; i < values.size(); ++i) {
    if (depth == 16) {
      (*samples)[2 * i] = (*samples)[2 * i + 1] = values[i];
    } else {
      Codec_PutPacked(*samples, i, depth, values[i]);
    }
  }
}
