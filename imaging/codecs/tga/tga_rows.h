#pragma once

#include "imaging/codecs/support/stream_reader.h"
#include "imaging/codecs/tga/tga_file.h"

// A stored colour of two to four bytes as blue, green, red and alpha.
std::array<uint8_t, 4> Tga_ExpandColor(ByteSpan stored, uint8_t depth);

// Decodes the rows in the order of the file.
class CTgaRowReader {
 public:
  CTgaRowReader(CStream& stream, const TgaHeader& header);

  // Data that ends early gives a warning; the row then has the pixels that were there.
  ErrCode ReadRow(MutableByteSpan row);

 private:
  size_t ReadPackets();

  TgaHeader header_;
  CStreamReader reader_;
  Bytes stored_;
  // A packet may go on in the next row.
  size_t packet_left_ = 0;
  bool repeats_ = false;
  std::array<uint8_t, 4> repeated_{};
};

// Appends a page row as the header asks. Packets end with the row.
void Tga_AppendRow(const TgaHeader& header, ByteSpan row, Bytes* out);
