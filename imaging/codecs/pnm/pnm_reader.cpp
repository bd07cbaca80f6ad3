#include "imaging/codecs/pnm/pnm_reader.h"

#include <algorithm>
#include <bit>

#include "base/text/string_util.h"
#include "imaging/codecs/support/format_errors.h"
#include "imaging/codecs/support/row_loops.h"

namespace {

constexpr int kEnd = CStreamReader::kEnd;

bool IsLineEnd(int c) { return c == '\r' || c == '\n'; }

// A comment, with the character that ends its line, may stand anywhere: even inside a number.
int GetOutsideComments(CStreamReader& reader) {
  int c = reader.Get();
  while (c == '#') {
    while (c != kEnd && !IsLineEnd(c)) c = reader.Get();
    c = reader.Get();
  }
  return c;
}

// Takes the one white-space character behind the number too.
std::optional<uint32_t> ReadInteger(CStreamReader& reader) {
  int c = GetOutsideComments(reader);
  while (Str_IsSpace(c)) c = GetOutsideComments(reader);
  if (c == '+') c = GetOutsideComments(reader);
  if (!Str_IsDigit(c)) return std::nullopt;
  int64_t value = 0;
  for (; Str_IsDigit(c); c = GetOutsideComments(reader)) {
    value = value * 10 + (c - '0');
    if (value > INT32_MAX) return std::nullopt;
  }
  if (c != kEnd && !Str_IsSpace(c)) return std::nullopt;
  return static_cast<uint32_t>(value);
}

bool HasTwoByteLineEnd(CStreamReader& reader) {
  const uint64_t start = reader.Position();
  const int first = reader.Get();
  const int second = reader.Get();
  reader.Seek(start);
  return IsLineEnd(first) && IsLineEnd(second) && first != second;
}

}  // namespace

std::optional<PnmHeader> Pnm_ReadHeader(CStream& stream) {
  CStreamReader reader(stream);
  if (reader.Get() != 'P') return std::nullopt;
  const int variant = reader.Get() - '1';
  if (variant < 0 || variant >= 2 * kPnmKindCount) return std::nullopt;
  const bool two_byte_line_ends = HasTwoByteLineEnd(reader);
  const auto width = ReadInteger(reader);
  const auto height = ReadInteger(reader);
  if (!width || !height) return std::nullopt;

  PnmHeader header{static_cast<PnmKind>(variant % kPnmKindCount), variant >= kPnmKindCount, *width,
                   *height};
  if (header.kind != PnmKind::kBitmap) header.maxval = ReadInteger(reader).value_or(0);
  // Writers that end the magic's line with two bytes end the last header line so too.
  header.raster_offset = reader.Position() + (header.binary && two_byte_line_ends);
  return header;
}

CPnmReader::CPnmReader(CStream& stream, const PnmHeader& header)
    : header_(header),
      sample_bits_(static_cast<int>(std::bit_width(header.maxval))),
      reader_(stream, header.raster_offset) {}

ErrCode CPnmReader::ReadRow(MutableByteSpan row) {
  bool complete;
  if (header_.kind == PnmKind::kBitmap) {
    complete = header_.binary ? reader_.Read(row) : ReadPlainBits(row);
  } else {
    complete = header_.binary && header_.maxval == 255 ? reader_.Read(row) : ReadSamples(row);
  }
  return complete ? kOk : reader_.FailureOr(kWarnFormatCorrupted);
}

bool CPnmReader::ReadPlainBits(MutableByteSpan row) {
  for (uint32_t x = 0; x < header_.width;) {
    const int c = GetOutsideComments(reader_);
    if (c == kEnd) return false;
    if (c == '0' || c == '1') Codec_PutPacked(row, x++, 1, c - '0');
  }
  return true;
}

bool CPnmReader::ReadSamples(MutableByteSpan row) {
  for (uint8_t& target : row) {
    const auto sample = header_.binary ? ReadRawSample() : ReadInteger(reader_);
    if (!sample) return false;
    target = Scale(std::min(*sample, header_.maxval));
  }
  return true;
}

std::optional<uint32_t> CPnmReader::ReadRawSample() {
  uint32_t sample = 0;
  for (int bits = 0; bits < sample_bits_; bits += 8) {
    const int byte = reader_.Get();
    if (byte == kEnd) return std::nullopt;
    sample = sample << 8 | static_cast<uint32_t>(byte);
  }
  return sample;
}

uint8_t CPnmReader::Scale(uint32_t sample) const {
  if (sample_bits_ >= 8 && std::has_single_bit(header_.maxval + 1)) {
    return static_cast<uint8_t>(sample >> (sample_bits_ - 8));
  }
  return static_cast<uint8_t>(uint64_t{255} * sample / header_.maxval);
}
