#include "imaging/codecs/png/png_row_reader.h"

#include <algorithm>

#include "imaging/codecs/support/format_errors.h"
#include "imaging/codecs/support/row_loops.h"
#include "imaging/coders/png_filters.h"

namespace {}  // namespace

CPngRowReader::CPngRowReader(CStream& stream, uint64_t offset, OtherChunks others)
    : chunks_(stream, offset), others_(others), input_(kChunkDataSize) {}

ErrCode CPngRowReader::StartPass(uint32_t width, uint32_t bits_per_pixel) {
  if (!started_ && inflater_.InflateInit() != ZResult::kOk) return kErrFormatZipInit;
  started_ = true;
  bits_per_pixel_ = bits_per_pixel;
  current_.assign(1 + (size_t{width} * bits_per_pixel + 7) / 8, 0);
  previous_ = current_;
  return kOk;
}

bool CPngRowReader::FillInput() {
  for (;;) {
    const size_t count = chunks_.Type() == kChunkImageData ? chunks_.ReadSome(input_) : 0;
    inflater_.SetInput(ByteSpan(input_).first(count));
    if (count > 0) return true;
    if (!chunks_.Next()) return false;
    if (chunks_.Type() != kChunkImageData && others_ == OtherChunks::kEndTheData) return false;
  }
}

ErrCode CPngRowReader::ReadRow(ByteSpan* row) {
  current_.swap(previous_);
  inflater_.SetOutput(current_);
  for (;;) {
    const ZResult result = inflater_.Inflate();
    if (result == ZResult::kDataError) return kWarnFormatCorrupted;
    if (inflater_.OutputLeft() == 0) break;
    const bool wants_input = result == ZResult::kOk || result == ZResult::kBufferError;
    if (!wants_input || !FillInput()) return kWarnFormatCorrupted;
  }
  if (current_[0] > kPngLastFilterType) return kWarnFormatCorrupted;
  const MutableByteSpan samples = MutableByteSpan(current_).subspan(1);
  Codec_PngUnfilterRow(samples, ByteSpan(previous_).subspan(1), bits_per_pixel_, current_[0]);
  *row = samples;
  return kOk;
}

void Codec_PngSamplesToLevels(ByteSpan samples, uint32_t depth, MutableByteSpan levels) {
  if (depth == 8) {
    std::copy_n(samples.begin(), levels.size(), levels.begin());
  } else if (depth == 16) {
    for (size_t i = 0; i < levels.size(); ++i) {
      const int value = (samples[2 * i] << 8 | samples[2 * i + 1]) + 128;
      levels[i] = static_cast<uint8_t>((value - (value >> 8)) >> 8);
    }
  } else {
    const int factor = 255 / ((1 << depth) - 1);
    for (size_t i = 0; i < levels.size(); ++i) {
      levels[i] = static_cast<uint8_t>(Codec_GetPacked(samples, i, depth) * factor);
    }
  }
}
