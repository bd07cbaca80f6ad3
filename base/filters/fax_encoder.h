#pragma once

#include "base/bit_io.h"
#include "base/filters/fax_params.h"

// Encodes CCITT rows one at a time. Group 3 rows are always one-dimensional.
class CFaxEncoder {
 public:
  // The parameters must be valid. The codes are appended to `output`.
  CFaxEncoder(const FaxParams& params, Bytes* output);

  // Takes RowSize() bytes.
  void EncodeRow(ByteSpan row);
  // Writes the end-of-page codes, if wanted, and the last bits.
  void Finish();

 private:
  void Align(unsigned lead);
  void WriteEol();
  void FindChanges(ByteSpan row);
  void WriteRun(bool black, uint32_t run);
  void EncodeOneDimensional();
  void EncodeTwoDimensional();

  FaxParams params_;
  CBitWriter output_;
  std::vector<uint32_t> coding_line_;
  std::vector<uint32_t> reference_line_;
};
