#pragma once

#include <cstddef>
#include <cstdint>

// How bi-level rows are coded with ITU-T T.4 or T.6, in the words of PDF's CCITTFaxDecode.
struct FaxParams {
  static constexpr uint32_t kMaxColumns = 1 << 24;

  int k = 0;  // below 0: Group 4; 0: Group 3; above 0: Group 3 with two-dimensional rows
  uint32_t columns = 1728;
  uint32_t rows = 0;         // 0: unknown
  bool end_of_line = false;  // an EOL precedes every row
  bool end_of_block = true;  // the encoder ends with the end-of-page EOLs
  bool black_is_1 = false;   // otherwise "white" runs are 1 bits in the raw rows
  // Coded rows start on a multiple of this many bits: 1, 8 (EncodedByteAlign), 16 or 32.
  unsigned row_alignment = 1;
  // After each row the decoder looks for the next EOL, and so recovers from damage (TIFF).
  bool search_eol = false;

  bool IsValid() const { return columns > 0 && columns <= kMaxColumns && row_alignment > 0; }
  // Raw rows are padded to whole bytes.
  size_t RowSize() const { return (size_t{columns} + 7) / 8; }
};
