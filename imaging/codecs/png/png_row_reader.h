#pragma once

#include "base/filters/z_stream.h"
#include "imaging/codecs/png/chunk_stream.h"

// Inflates and unfilters the rows in a run of IDAT chunks.
class CPngRowReader {
 public:
  // A JNG file has other chunks between those of its alpha channel.
  enum class OtherChunks { kEndTheData, kSkip };

  // `offset` is that of the first IDAT chunk.
  CPngRowReader(CStream& stream, uint64_t offset, OtherChunks others);

  // Before the first row, and before each pass of an interlaced picture.
  ErrCode StartPass(uint32_t width, uint32_t bits_per_pixel);
  // The packed samples, valid until the next call. kWarnFormatCorrupted, and no row, when the data
  // is damaged or ends early.
  ErrCode ReadRow(ByteSpan* row);

 private:
  bool FillInput();

  CChunkStream chunks_;
  OtherChunks others_;
  CZStream inflater_;
  bool started_ = false;
  uint32_t bits_per_pixel_ = 0;
  Bytes input_;
  // Both begin with the filter type.
  Bytes current_;
  Bytes previous_;
};

// Makes one byte of each of the first levels.size() samples, scaled from `depth` bits to 8.
void Codec_PngSamplesToLevels(ByteSpan samples, uint32_t depth, MutableByteSpan levels);
