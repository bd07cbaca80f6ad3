#include "base/filters/ascii.h"

#include <algorithm>

#include "base/byte_writer.h"
#include "base/text/string_util.h"

namespace {

constexpr size_t kHexBytesPerLine = 16;
constexpr size_t kAscii85LineLength = 45;
constexpr uint32_t kBase = 85;
constexpr size_t kGroupDigits = 5;

bool IsSkipped(uint8_t c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == 0;
}

// Writes the bytes of a group of which `digits` characters were read.
void FinishGroup(uint32_t value, size_t digits, CByteWriter* writer) {
  if (digits < 2) return;
  for (size_t i = digits; i < kGroupDigits; ++i) value = value * kBase + (kBase - 1);
  writer->Unsigned(value >> 8 * (kGroupDigits - digits), digits - 1);
}

}  // namespace

ErrCode Flt_AsciiHexEncode(ByteSpan input, Bytes* output) {
  CByteWriter writer(output);
  for (size_t i = 0; i < input.size(); ++i) {
    writer.Text(Str_ToHex(input.subspan(i, 1)));
    writer.Text((i + 1) % kHexBytesPerLine == 0 && i + 1 < input.size() ? "\r\n" : " ");
  }
  writer.Text(">\r\n");
  return kOk;
}

ErrCode Flt_AsciiHexDecode(ByteSpan input, Bytes* output) {
  CAsciiDecoder decoder(false);
  decoder.Decode(input, output);
  return kOk;
}

ErrCode Flt_Ascii85Encode(ByteSpan input, Bytes* output) {
  CByteWriter writer(output);
  size_t line_start = writer.Size();
  for (CByteReader reader(input); !reader.AtEnd();) {
    const size_t count = std::min<size_t>(4, reader.Remaining());
    auto value = static_cast<uint32_t>(reader.Unsigned(count) << 8 * (4 - count));
    if (value == 0 && count == 4) {
      writer.U8('z');
    } else {
      char digits[kGroupDigits];
      for (size_t i = kGroupDigits; i-- > 0; value /= kBase) {
        digits[i] = static_cast<char>('!' + value % kBase);
      }
      writer.Text({digits, count + 1});
    }
    if (writer.Size() - line_start >= kAscii85LineLength) {
      writer.Text("\r\n");
      line_start = writer.Size();
    }
  }
  writer.Text("~>\r\n");
  return kOk;
}

ErrCode Flt_Ascii85Decode(ByteSpan input, Bytes* output) {
  CAsciiDecoder decoder(true);
  decoder.Decode(input, output);
  decoder.Finish(output);
  return decoder.HasEnded() ? kOk : kErrIoTooLarge;
}

void CAsciiDecoder::Decode(ByteSpan input, Bytes* output) {
  CByteWriter writer(output);
  for (const uint8_t c : input) {
    if (has_ended_) return;
    if (IsSkipped(c)) continue;
    if (!is_85_) {
      const int digit = std::max(Str_HexValue(c), 0);
      if (high_ >= 0) output->push_back(static_cast<uint8_t>(high_ << 4 | digit));
      has_ended_ = c == '>';
      high_ = high_ < 0 ? digit : -1;
    } else if (c == '~') {
      has_ended_ = true;
    } else if (c == 'z' && digits_ == 0) {
      writer.U32(0);
    } else {
      value_ = value_ * kBase + static_cast<uint8_t>(c - '!');
      if (++digits_ == kGroupDigits) {
        writer.U32(value_);
        value_ = 0;
        digits_ = 0;
      }
    }
  }
}

void CAsciiDecoder::Finish(Bytes* output) {
  if (!is_85_) return;
  CByteWriter writer(output);
  FinishGroup(value_, digits_, &writer);
  value_ = 0;
  digits_ = 0;
}
