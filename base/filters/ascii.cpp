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
  int high = -1;
  for (const uint8_t c : input) {
    if (IsSkipped(c)) continue;
    const int digit = std::max(Str_HexValue(c), 0);
    if (high >= 0) output->push_back(static_cast<uint8_t>(high << 4 | digit));
    if (c == '>') break;
    high = high < 0 ? digit : -1;
  }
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
  CByteWriter writer(output);
  uint32_t value = 0;
  size_t digits = 0;
  const auto end = std::ranges::find(input, '~');
  for (const uint8_t c : ByteSpan(input.begin(), end)) {
    if (IsSkipped(c)) continue;
    if (c == 'z' && digits == 0) {
      writer.U32(0);
      continue;
    }
    value = value * kBase + static_cast<uint8_t>(c - '!');
    if (++digits == kGroupDigits) {
      writer.U32(value);
      value = digits = 0;
    }
  }
  FinishGroup(value, digits, &writer);
  return end == input.end() ? kErrIoTooLarge : kOk;
}
