#pragma once

#include <concepts>
#include <initializer_list>
#include <type_traits>

#include "base/types.h"

// printf-style formatting that takes the arguments' types from the call, so that it means the same
// in both builds and a translated format cannot read what was not passed. Flags, width, precision
// and "*" work as usual; size prefixes (l, ll, h, I64) are accepted and ignored; %s and %S take
// narrow or wide text; reals always use ".". A conversion without an argument gives nothing.
//   Str_Format(W("Page %d of %s"), 3, name)        Str_FormatA("%010lld %05d n", offset, 0)

class FormatArg {
 public:
  enum class Kind { kSigned, kUnsigned, kReal, kNarrow, kWide };

  template <std::integral T>
  FormatArg(T value)
      : kind(std::is_signed_v<T> ? Kind::kSigned : Kind::kUnsigned),
        is_64_bit(sizeof(T) == 8),
        integer(static_cast<uint64_t>(value)) {}
  template <typename T>
  requires std::is_enum_v<T> FormatArg(T value)
      : FormatArg(static_cast<std::underlying_type_t<T>>(value)) {}
  template <std::floating_point T>
  FormatArg(T value) : kind(Kind::kReal), real(value) {}
  template <std::convertible_to<std::string_view> T>
  FormatArg(const T& text) : kind(Kind::kNarrow), narrow(text) {}
  template <std::convertible_to<WStringView> T>
  FormatArg(const T& text) : kind(Kind::kWide), wide(text) {}

  Kind kind;
  bool is_64_bit = false;
  uint64_t integer = 0;
  double real = 0;
  std::string_view narrow;
  WStringView wide;
};

WString Str_FormatV(WStringView format, std::initializer_list<FormatArg> arguments);
std::string Str_FormatV(std::string_view format, std::initializer_list<FormatArg> arguments);

template <typename... Arguments>
WString Str_Format(WStringView format, const Arguments&... arguments) {
  return Str_FormatV(format, {FormatArg(arguments)...});
}

template <typename... Arguments>
std::string Str_FormatA(std::string_view format, const Arguments&... arguments) {
  return Str_FormatV(format, {FormatArg(arguments)...});
}

// Whether a translation takes the same kinds of arguments, in the same order, as the English text.
bool Str_HasSameConversions(WStringView english, WStringView translated);
