#include "base/text/string_util.h"

#include <algorithm>

namespace {

template <typename View>
View Trim(View text) {
  while (!text.empty() && Str_IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && Str_IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

char ToLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 'a' - 'A') : c; }

}  // namespace

bool Str_IsAscii(WStringView text) {
  return std::ranges::all_of(text, [](WChar c) { return c < 0x80; });
}

std::string Str_ToHex(ByteSpan bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const uint8_t byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

WStringView Str_Trim(WStringView text) { return Trim(text); }

std::string_view Str_Trim(std::string_view text) { return Trim(text); }

std::vector<WStringView> Str_Split(WStringView text, WStringView separators, bool keep_empty) {
  std::vector<WStringView> pieces;
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find_first_of(separators, start), text.size());
    if (keep_empty || end > start) pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

WString Str_ReplaceAll(WStringView text, WStringView sought, WStringView replacement) {
  WString result;
  for (size_t hit; !sought.empty() && (hit = text.find(sought)) != WStringView::npos;) {
    result.append(text.substr(0, hit)).append(replacement);
    text.remove_prefix(hit + sought.size());
  }
  return result.append(text);
}

std::string Str_ToLower(std::string_view text) {
  std::string result(text);
  std::ranges::transform(result, result.begin(), ToLowerAscii);
  return result;
}

int Str_CompareNoCase(WStringView first, WStringView second) {
  return Str_ToLower(first).compare(Str_ToLower(second));
}

bool Str_EqualsNoCase(WStringView first, WStringView second) {
  return first.size() == second.size() && Str_CompareNoCase(first, second) == 0;
}

bool Str_EqualsNoCase(std::string_view first, std::string_view second) {
  return std::ranges::equal(first, second, {}, ToLowerAscii, ToLowerAscii);
}

bool Str_StartsWithNoCase(WStringView text, WStringView prefix) {
  return Str_EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool Str_StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return Str_EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

size_t Str_FindNoCase(WStringView text, WStringView sought, size_t start) {
  return sought.empty() ? WStringView::npos : Str_ToLower(text).find(Str_ToLower(sought), start);
}

int32_t Str_ToInt(std::string_view text, int* end) {
  constexpr int kMaxDigits = 10;
  size_t index = 0;
  const auto next = [&] { return index < text.size() ? text[index] : '\0'; };

  while (Str_IsSpace(next())) ++index;
  const bool negative = next() == '-';
  if (negative || next() == '+') ++index;
  const bool has_digit = Str_IsDigit(next());
  while (next() == '0') ++index;
  uint32_t value = 0;
  for (int digits = 0; digits < kMaxDigits && Str_IsDigit(next()); ++digits) {
    value = value * 10 + (text[index++] - '0');
  }
  if (end) *end = has_digit ? static_cast<int>(index) : -static_cast<int>(index);
  return static_cast<int32_t>(negative ? 0 - value : value);
}

void Str_CopyW(std::span<WChar> buffer, WStringView text) {
  if (!buffer.empty()) buffer[text.copy(buffer.data(), buffer.size() - 1)] = 0;
}

int Str_CopyTruncA(char* buffer, int size, std::string_view text) {
  if (!buffer || size < 1) return static_cast<int>(text.size() + 1);
  const size_t count = text.copy(buffer, size - 1);
  buffer[count] = '\0';
  return static_cast<int>(count + 1);
}

WStringView Str_FromBuffer(std::span<const WChar> buffer) {
  return {buffer.begin(), std::ranges::find(buffer, WChar{})};
}

std::string_view Str_FromBuffer(std::span<const char> buffer) {
  return {buffer.begin(), std::ranges::find(buffer, '\0')};
}
