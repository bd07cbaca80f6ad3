#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Text is UTF-16 in both builds. W("...") makes a literal of that type.
#ifdef _WIN32
using WChar = wchar_t;
#define W(literal) L"" literal
#else
using WChar = char16_t;
#define W(literal) u"" literal
#endif
static_assert(sizeof(WChar) == 2);

using WString = std::basic_string<WChar>;
using WStringView = std::basic_string_view<WChar>;

using Bytes = std::vector<uint8_t>;
using ByteSpan = std::span<const uint8_t>;
using MutableByteSpan = std::span<uint8_t>;

inline ByteSpan AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

inline std::string_view AsText(ByteSpan bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline Bytes ToBytes(ByteSpan bytes) { return {bytes.begin(), bytes.end()}; }

inline void AppendBytes(Bytes* target, ByteSpan bytes) {
  target->insert(target->end(), bytes.begin(), bytes.end());
}

// A four-character code with its first character in the highest byte: FourCC("DPIX").
constexpr uint32_t FourCC(const char (&code)[5]) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(code[i]);
  return value;
}
