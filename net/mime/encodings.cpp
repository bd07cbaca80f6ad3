#include "net/mime/encodings.h"

#include <algorithm>

#include "base/text/string_util.h"
#include "base/text/unicode.h"

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// With the "=" of a soft break, a quoted-printable line stays within 76 characters.
constexpr size_t kUsualLineLength = 74;
constexpr size_t kMaxLineLength = 75;
// An encoded word may have 75 characters in all.
constexpr size_t kMaxWordBytes = 45;

bool IsContinuationByte(char c) { return (c & 0xC0) == 0x80; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

WString Net_DecodePercent(WStringView text) {
  if (text.find('%') == text.npos) return WString(text);
  const std::string utf8 = Str_ToUtf8(text);
  std::string bytes;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const int high = i + 2 < utf8.size() && utf8[i] == '%' ? HexValue(utf8[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(utf8[i + 2]) : -1;
    if (low < 0) {
      bytes += utf8[i];
      continue;
    }
    bytes += static_cast<char>(high << 4 | low);
    i += 2;
  }
  return Str_Utf8ToUtf16(bytes);
}

void Net_Base64Encode(ByteSpan bytes, std::string* out) {
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t count = std::min<size_t>(3, bytes.size() - i);
    uint32_t group = 0;
    for (size_t k = 0; k < count; ++k) group |= uint32_t{bytes[i + k]} << (16 - 8 * k);
    char letters[4] = {'=', '=', '=', '='};
    for (size_t k = 0; k <= count; ++k) letters[k] = kAlphabet[group >> (18 - 6 * k) & 0x3F];
    out->append(letters, sizeof(letters));
  }
}

std::string Net_Base64Decode(std::string_view text) {
  std::string bytes;
  uint32_t bits = 0;
  int bit_count = 0;
  for (const char c : text) {
    const size_t value = kAlphabet.find(c);
    if (value == kAlphabet.npos) continue;
    bits = bits << 6 | value;
    bit_count += 6;
    if (bit_count >= 8) {
      bit_count -= 8;
      bytes += static_cast<char>(bits >> bit_count);
    }
  }
  if (bit_count == 6) bytes += static_cast<char>(bits << 2);
  return bytes;
}

std::string Net_QuotedPrintable(WStringView text) {
  std::string encoded;
  size_t column = 0;
  for (const uint8_t byte : Str_ToUtf8(text)) {
    const bool literal = byte > ' ' && byte < 0x7F && byte != '=';
    const size_t width = literal ? 1 : 3;
    if (column >= kUsualLineLength || column + width > kMaxLineLength) {
      encoded += "=\r\n";
      column = 0;
    }
    if (literal) {
      encoded += static_cast<char>(byte);
    } else {
      encoded += '=' + Str_ToHex({&byte, 1});
    }
    column += width;
  }
  return encoded;
}

std::string Net_EncodeWord(std::string_view utf8) {
  std::string words;
  while (!utf8.empty()) {
    size_t count = std::min(utf8.size(), kMaxWordBytes);
    while (count > 1 && count < utf8.size() && IsContinuationByte(utf8[count])) --count;
    words += words.empty() ? "=?utf-8?B?" : "\r\n\t=?utf-8?B?";
    Net_Base64Encode(AsBytes(utf8.substr(0, count)), &words);
    words += "?=";
    utf8.remove_prefix(count);
  }
  return words;
}

std::string Net_EncodeHeader(WStringView text) { return Net_EncodeWord(Str_ToUtf8(text)); }

std::string Net_Quote(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : Net_DropLineBreaks(std::string(text))) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}

std::string Net_DoubleLeadingDots(std::string_view text) {
  std::string doubled;
  doubled.reserve(text.size());
  for (const char c : text) {
    if (c == '.' && (doubled.empty() || doubled.back() == '\n')) doubled += '.';
    doubled += c;
  }
  return doubled;
}
