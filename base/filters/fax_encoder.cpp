#include "base/filters/fax_encoder.h"

#include <algorithm>
#include <bit>

#include "base/filters/fax_codes.h"

namespace {

void WriteCode(CBitWriter* output, fax::Code code) { output->Write(code.bits, code.length); }

}  // namespace

CFaxEncoder::CFaxEncoder(const FaxParams& params, Bytes* output)
    : params_(params), output_(output) {}

void CFaxEncoder::EncodeRow(ByteSpan row) {
  if (params_.end_of_line) {
    Align(fax::kEol.length);
    WriteEol();
  } else {
    Align(0);
    if (params_.k > 0) output_.Write(1, 1);
  }
  std::swap(coding_line_, reference_line_);
  FindChanges(row.first(params_.RowSize()));
  if (params_.k < 0) {
    EncodeTwoDimensional();
  } else {
    EncodeOneDimensional();
  }
}

void CFaxEncoder::Finish() {
  Align(params_.end_of_line && params_.end_of_block ? fax::kEol.length : 0);
  const int eols = params_.k < 0 ? fax::kGroup4EndEols : fax::kGroup3WrittenEndEols;
  for (int i = 0; params_.end_of_block && i < eols; ++i) WriteEol();
  output_.AlignToByte();
}

// Fills with zeros so that what follows the next `lead` bits starts on the boundary.
void CFaxEncoder::Align(unsigned lead) {
  while ((output_.BitPosition() + lead) % params_.row_alignment != 0) output_.Write(0, 1);
}

void CFaxEncoder::WriteEol() {
  WriteCode(&output_, fax::kEol);
  if (params_.k > 0) output_.Write(1, 1);
}

void CFaxEncoder::FindChanges(ByteSpan row) {
  coding_line_.clear();
  unsigned previous_bit = params_.black_is_1 ? 0 : 1;
  for (uint32_t i = 0; i < row.size(); ++i) {
    auto changes = static_cast<uint8_t>(row[i] ^ (row[i] >> 1 | previous_bit << 7));
    previous_bit = row[i] & 1;
    while (changes != 0) {
      const int bit = std::countl_zero(changes);
      if (i * 8 + bit < params_.columns) coding_line_.push_back(i * 8 + bit);
      changes ^= 0x80 >> bit;
    }
  }
}

void CFaxEncoder::WriteRun(bool black, uint32_t run) {
  const fax::Code* codes = black ? fax::kBlackRuns : fax::kWhiteRuns;
  while (run >= fax::kFirstMakeUp) {
    const uint32_t steps = std::min(run, fax::kLongestMakeUp) / fax::kFirstMakeUp;
    WriteCode(&output_, codes[fax::kFirstMakeUp - 1 + steps]);
    run -= steps * fax::kFirstMakeUp;
  }
  WriteCode(&output_, codes[run]);
}

void CFaxEncoder::EncodeOneDimensional() {
  uint32_t a0 = 0;
  bool black = false;
  for (const uint32_t change : coding_line_) {
    WriteRun(black, change - a0);
    a0 = change;
    black = !black;
  }
  WriteRun(black, params_.columns - a0);
}

void CFaxEncoder::EncodeTwoDimensional() {
  const auto change_at = [&](size_t i) -> int64_t {
    return i < coding_line_.size() ? coding_line_[i] : params_.columns;
  };
  fax::CReferenceLine reference(reference_line_, params_.columns);
  size_t next = 0;
  for (int64_t a0 = -1; a0 < params_.columns;) {
    const bool black = next % 2 != 0;
    const int64_t a1 = change_at(next);
    reference.Locate(a0, black);
    if (reference.B2() < a1) {
      WriteCode(&output_, fax::kPass);
      a0 = reference.B2();
    } else if (std::abs(a1 - reference.B1()) <= fax::kMaxVertical) {
      WriteCode(&output_, fax::kVertical[a1 - reference.B1() + fax::kMaxVertical]);
      a0 = a1;
      ++next;
    } else {
      const int64_t a2 = change_at(next + 1);
      WriteCode(&output_, fax::kHorizontal);
      WriteRun(black, static_cast<uint32_t>(a1 - std::max<int64_t>(a0, 0)));
      WriteRun(!black, static_cast<uint32_t>(a2 - a1));
      a0 = a2;
      next += 2;
    }
  }
}
