#pragma once

#include <vector>

#include "base/filters/fax_params.h"
#include "base/filters/piece_bits.h"

// Decodes CCITT rows one at a time. It never refuses data: invalid codes are skipped, runs are
// clipped to the width and short rows are completed, and each of them is told as damage.
class CFaxDecoder {
 public:
  // The parameters must be valid, and the input outlive the decoder. The input may go on in pieces
  // from `more`: no more of it is held than a row and a piece.
  CFaxDecoder(const FaxParams& params, ByteSpan input, MoreInput more = {});

  // Fills RowSize() bytes, or the first pixels of a shorter row. False at the end-of-page codes or
  // the end of the input.
  bool DecodeRow(MutableByteSpan row);
  // Whether an invalid code, a run beyond the row or an incomplete row was met.
  bool SawDamage() const { return damaged_; }
  // For data that something else follows (JBIG2): passes over an end-of-block code, if one is
  // next, and returns the bytes used.
  size_t FinishBlock();

 private:
  enum class RowEnd { kComplete, kCut };

  bool StartRow(bool* two_dimensional);
  bool SkipEol();
  bool AtEol();
  bool ReadRun(bool black, uint32_t* run);
  RowEnd DecodeOneDimensional();
  RowEnd DecodeTwoDimensional();
  void AddChange(uint32_t position);
  void Paint(MutableByteSpan row) const;

  FaxParams params_;
  CPieceBitReader input_;
  // Positions at which the colour changes, rising; the first change is to black.
  std::vector<uint32_t> coding_line_;
  std::vector<uint32_t> reference_line_;
  bool first_row_ = true;
  bool rows_have_eols_ = false;
  bool ended_ = false;
  bool damaged_ = false;
};
