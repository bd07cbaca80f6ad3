#pragma once

#include "base/filters/z_stream.h"
#include "base/io/stream.h"

// The first five are the format's filter types.
enum class PngFilter { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4, kBest = 5 };

// Filters and deflates rows into IDAT chunks.
class CPngRowWriter {
 public:
  // `level_option` is the value of kPropZipLevel: zlib's level plus one, or 0 for the default.
  CPngRowWriter(CStream& stream, PngFilter filter, int32_t level_option);

  // Before the first row, and before each pass of an interlaced picture.
  void StartPass(uint32_t width, uint32_t bits_per_pixel);
  // Takes packed samples.
  ErrCode WriteRow(ByteSpan row);
  ErrCode Finish();

 private:
  void ChooseFilter(ByteSpan row);
  ErrCode Deflate(ByteSpan data, ZFlush flush);

  CStream& stream_;
  PngFilter filter_;
  CZStream deflater_;
  uint32_t bits_per_pixel_ = 0;
  Bytes previous_;
  Bytes chosen_;
  Bytes candidate_;
  Bytes pending_;
};

// Packs values that fit `depth` bits, one a byte. For 16 bits each is widened to v * 257.
void Codec_PngPackSamples(ByteSpan values, uint32_t depth, Bytes* samples);
