#pragma once

#include <optional>

#include "imaging/codecs/support/stream_reader.h"

// In the order of the magic numbers P1 to P3 (plain) and P4 to P6 (raw).
enum class PnmKind { kBitmap, kGraymap, kPixmap };
inline constexpr int kPnmKindCount = 3;

struct PnmHeader {
  PnmKind kind = PnmKind::kBitmap;
  bool binary = false;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t maxval = 1;  // 0 when it could not be read
  uint64_t raster_offset = 0;
};

// Empty unless the stream starts with a magic number and a size.
std::optional<PnmHeader> Pnm_ReadHeader(CStream& stream);

// Turns the raster into page rows.
class CPnmReader {
 public:
  CPnmReader(CStream& stream, const PnmHeader& header);

  // The row is all zeros on entry. A raster that is cut or malformed gives a warning.
  ErrCode ReadRow(MutableByteSpan row);

 private:
  bool ReadPlainBits(MutableByteSpan row);
  bool ReadSamples(MutableByteSpan row);
  std::optional<uint32_t> ReadRawSample();
  uint8_t Scale(uint32_t sample) const;

  PnmHeader header_;
  int sample_bits_;
  CStreamReader reader_;
};
