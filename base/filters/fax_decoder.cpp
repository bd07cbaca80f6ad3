#include "base/filters/fax_decoder.h"

#include <algorithm>
#include <array>

#include "base/checked_math.h"
#include "base/filters/fax_codes.h"

namespace {

constexpr unsigned kLongestRunCode = 13;
constexpr unsigned kEolZeros = 11;

// Indexed by the next bits of the input; a length of 0 marks an invalid code.
struct RunEntry {
  uint16_t run = 0;
  uint8_t length = 0;
};
using RunTable = std::array<RunEntry, 1 << kLongestRunCode>;

RunTable MakeRunTable(std::span<const fax::Code> codes) {
  RunTable table;
  for (unsigned i = 0; i < codes.size(); ++i) {
    const unsigned spare = kLongestRunCode - codes[i].length;
    const unsigned run = i < fax::kFirstMakeUp ? i : (i - 63) * fax::kFirstMakeUp;
    std::fill_n(table.begin() + (codes[i].bits << spare), 1 << spare,
                RunEntry{static_cast<uint16_t>(run), codes[i].length});
  }
  return table;
}

bool TakeCode(CPieceBitReader* input, fax::Code code) {
  if (input->Peek(code.length) != code.bits) return false;
  input->Skip(code.length);
  return true;
}

bool TakeVertical(CPieceBitReader* input, int* distance) {
  for (const int candidate : {0, -1, 1, -2, 2, -3, 3}) {
    *distance = candidate;
    if (TakeCode(input, fax::kVertical[candidate + fax::kMaxVertical])) return true;
  }
  return false;
}

void FlipBits(MutableByteSpan row, uint32_t start, uint32_t end) {
  const auto tail_mask = [](uint32_t bit) { return static_cast<uint8_t>(0xFF >> bit % 8); };
  row[start / 8] ^= tail_mask(start);
  for (uint32_t i = start / 8 + 1; i < row.size() && i <= end / 8; ++i) row[i] ^= 0xFF;
  if (end / 8 < row.size()) row[end / 8] ^= tail_mask(end);
}

}  // namespace

CFaxDecoder::CFaxDecoder(const FaxParams& params, ByteSpan input, MoreInput more)
    : params_(params), input_(input, std::move(more)) {}

bool CFaxDecoder::DecodeRow(MutableByteSpan row) {
  bool two_dimensional = false;
  if (ended_ || !StartRow(&two_dimensional)) {
    ended_ = true;
    return false;
  }
  std::swap(coding_line_, reference_line_);
  coding_line_.clear();
  const RowEnd end = two_dimensional ? DecodeTwoDimensional() : DecodeOneDimensional();
  damaged_ |= end == RowEnd::kCut;
  first_row_ = false;
  Paint(row.first(std::min(row.size(), params_.RowSize())));
  return true;
}

size_t CFaxDecoder::FinishBlock() {
  for (int i = 0; !ended_ && i < fax::kGroup4EndEols; ++i) TakeCode(&input_, fax::kEol);
  ended_ = true;
  return input_.BytesConsumed();
}

bool CFaxDecoder::AtEol() { return input_.Peek(kEolZeros) == 0; }

// Takes an EOL with the fill bits before it.
bool CFaxDecoder::SkipEol() {
  if (!AtEol()) return false;
  while (!input_.AtEnd() && input_.Read(1) == 0) continue;
  return true;
}

bool CFaxDecoder::StartRow(bool* two_dimensional) {
  if (params_.search_eol && !first_row_) {
    for (; !AtEol(); input_.Skip(1)) damaged_ = true;
  }
  // Fill bits before an EOL end wherever the EOL needs them to. Padding followed by a code that
  // starts with zeros can look like an EOL too, but then it does not end on a boundary.
  const unsigned alignment = params_.row_alignment;
  const uint64_t row_end = input_.BitPosition();
  input_.Mark();
  const bool is_aligned_eol = SkipEol() && (params_.end_of_line || input_.BitPosition() % 8 == 0);
  const bool may_have_eols = params_.end_of_line || params_.k > 0 || rows_have_eols_;
  input_.SeekToBit(is_aligned_eol && may_have_eols ? row_end : RoundUpTo(row_end, alignment));

  int eols = 0;
  bool one_dimensional = params_.k == 0;
  while (!input_.AtEnd() && SkipEol()) {
    if (++eols == (params_.k < 0 ? fax::kGroup4EndEols : fax::kGroup3EndEols)) return false;
    if (params_.k > 0) one_dimensional = input_.Read(1) != 0;
  }
  if (first_row_) rows_have_eols_ = eols > 0;
  if (params_.k > 0 && eols == 0) one_dimensional = input_.Read(1) != 0;
  *two_dimensional = !one_dimensional;
  return !input_.AtEnd();
}

// False at an EOL, which is left for the next row, and so also at the end of the input.
bool CFaxDecoder::ReadRun(bool black, uint32_t* run) {
  static const RunTable kWhite = MakeRunTable(fax::kWhiteRuns);
  static const RunTable kBlack = MakeRunTable(fax::kBlackRuns);
  for (*run = 0;;) {
    const RunEntry entry = (black ? kBlack : kWhite)[input_.Peek(kLongestRunCode)];
    if (entry.length == 0) {
      if (AtEol()) return false;
      damaged_ = true;
      input_.Skip(1);
      continue;
    }
    input_.Skip(entry.length);
    damaged_ |= *run + entry.run > params_.columns;
    *run = std::min(*run + entry.run, params_.columns);
    if (entry.run < fax::kFirstMakeUp) return true;
  }
}

void CFaxDecoder::AddChange(uint32_t position) {
  if (position >= params_.columns) return;
  if (!coding_line_.empty() && coding_line_.back() >= position) {
    coding_line_.pop_back();
  } else {
    coding_line_.push_back(position);
  }
}

CFaxDecoder::RowEnd CFaxDecoder::DecodeOneDimensional() {
  for (uint32_t a0 = 0, run = 0; a0 < params_.columns;) {
    if (!ReadRun(coding_line_.size() % 2 != 0, &run)) return RowEnd::kCut;
    a0 += run;
    damaged_ |= a0 > params_.columns;
    AddChange(a0);
  }
  return RowEnd::kComplete;
}

CFaxDecoder::RowEnd CFaxDecoder::DecodeTwoDimensional() {
  fax::CReferenceLine reference(reference_line_, params_.columns);
  for (int64_t a0 = -1; a0 < params_.columns;) {
    const bool black = coding_line_.size() % 2 != 0;
    reference.Locate(a0, black);
    if (int distance = 0; TakeVertical(&input_, &distance)) {
      a0 = std::max({reference.B1() + distance, a0, int64_t{0}});
      damaged_ |= a0 > params_.columns;
      AddChange(static_cast<uint32_t>(a0));
    } else if (TakeCode(&input_, fax::kHorizontal)) {
      for (const bool colour : {black, !black}) {
        uint32_t run = 0;
        if (!ReadRun(colour, &run)) return RowEnd::kCut;
        a0 = std::max<int64_t>(a0, 0) + run;
        damaged_ |= a0 > params_.columns;
        AddChange(static_cast<uint32_t>(a0));
      }
    } else if (TakeCode(&input_, fax::kPass)) {
      a0 = reference.B2();
    } else if (AtEol()) {
      return RowEnd::kCut;
    } else {
      damaged_ = true;
      input_.Skip(1);
    }
  }
  return RowEnd::kComplete;
}

void CFaxDecoder::Paint(MutableByteSpan row) const {
  // A row narrower than the coded one keeps its first pixels.
  const auto width = static_cast<uint32_t>(std::min<uint64_t>(params_.columns, row.size() * 8));
  std::ranges::fill(row, params_.black_is_1 ? 0x00 : 0xFF);
  for (size_t i = 0; i < coding_line_.size() && coding_line_[i] < width; i += 2) {
    const uint32_t end = i + 1 < coding_line_.size() ? coding_line_[i + 1] : width;
    FlipBits(row, coding_line_[i], std::min(end, width));
  }
}
