#include "base/text/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/checked_math.h"
#include "base/text/string_util.h"
#include "base/text/unicode.h"

namespace {

constexpr int kMaxField = 4096;
constexpr int kAbsent = -1;
constexpr int kFromArgument = -2;

struct Conversion {
  bool left = false;
  bool zeros = false;
  bool alternate = false;
  char sign = 0;
  int width = kAbsent;
  int precision = kAbsent;
  char type = 0;  // 0 when the text after "%" is no conversion
};

bool IsOneOf(char32_t c, std::string_view set) {
  return c < 0x80 && set.find(static_cast<char>(c)) != std::string_view::npos;
}

// Takes a conversion off the front of `rest`, which starts behind the "%".
template <typename Char>
Conversion TakeConversion(std::basic_string_view<Char>* rest) {
  size_t index = 0;
  const auto peek = [&](size_t ahead = 0) -> char32_t {
    return index + ahead < rest->size() ? (*rest)[index + ahead] : 0;
  };
  const auto take_number = [&] {
    if (peek() == '*') return ++index, kFromArgument;
    int value = kAbsent;
    for (; Str_IsDigit(peek()); ++index) {
      value = std::min(kMaxField, std::max(value, 0) * 10 + static_cast<int>(peek() - '0'));
    }
    return value;
  };

  Conversion conversion;
  for (; IsOneOf(peek(), "-0#+ "); ++index) {
    conversion.left |= peek() == '-';
    conversion.zeros |= peek() == '0';
    conversion.alternate |= peek() == '#';
    if (peek() == '+' || (peek() == ' ' && !conversion.sign)) conversion.sign = char(peek());
  }
  conversion.width = take_number();
  if (peek() == '.') {
    ++index;
    conversion.precision = take_number();
    if (conversion.precision == kAbsent) conversion.precision = 0;
  }
  if (peek() == 'I') index += Str_IsDigit(peek(1)) && Str_IsDigit(peek(2)) ? 3 : 1;
  while (IsOneOf(peek(), "hlLzw")) ++index;
  if (!IsOneOf(peek(), "%diuxXocCsSfeEgG")) return {};
  conversion.type = static_cast<char>(peek());
  rest->remove_prefix(index + 1);
  return conversion;
}

std::string UpperCased(std::string text) {
  for (char& c : text) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  return text;
}

int64_t AsInteger(const FormatArg& argument) {
  return argument.kind == FormatArg::Kind::kReal ? ClampCast<int64_t>(argument.real)
                                                 : static_cast<int64_t>(argument.integer);
}

std::string JoinNumber(const Conversion& conversion, std::string prefix,
                       const std::string& digits) {
  const int missing = conversion.width - static_cast<int>(prefix.size() + digits.size());
  if (conversion.zeros && !conversion.left && missing > 0) prefix.append(missing, '0');
  return prefix + digits;
}

std::string FormatInteger(Conversion conversion, const FormatArg& argument) {
  uint64_t value = AsInteger(argument);
  std::string prefix;
  if (conversion.type == 'd' || conversion.type == 'i') {
    const bool negative = argument.kind != FormatArg::Kind::kUnsigned && AsInteger(argument) < 0;
    if (negative) value = 0 - value;
    if (negative || conversion.sign) prefix = negative ? '-' : conversion.sign;
  } else if (argument.kind == FormatArg::Kind::kSigned && !argument.is_64_bit) {
    value = static_cast<uint32_t>(value);
  }

  const int base = IsOneOf(conversion.type, "xX") ? 16 : (conversion.type == 'o' ? 8 : 10);
  if (conversion.alternate && base == 16 && value != 0) prefix = {'0', conversion.type};
  char buffer[24];
  std::string digits(buffer, std::to_chars(buffer, std::end(buffer), value, base).ptr);
  if (conversion.precision >= 0) conversion.zeros = false;
  if (conversion.precision > std::ssize(digits)) {
    digits.insert(0, conversion.precision - digits.size(), '0');
  }
  return JoinNumber(conversion, prefix, conversion.type == 'X' ? UpperCased(digits) : digits);
}

std::string FormatReal(const Conversion& conversion, const FormatArg& argument) {
  constexpr int kLongestIntegerPart = 320;
  const double value = argument.kind == FormatArg::Kind::kReal
                           ? argument.real
                           : static_cast<double>(AsInteger(argument));
  const int precision = conversion.precision < 0 ? 6 : conversion.precision;
  std::chars_format format = std::chars_format::fixed;
  if (IsOneOf(conversion.type, "eE")) format = std::chars_format::scientific;
  if (IsOneOf(conversion.type, "gG")) format = std::chars_format::general;

  std::string digits(kLongestIntegerPart + precision, '\0');
  char* const start = digits.data();
  digits.resize(
      std::to_chars(start, start + digits.size(), std::abs(value), format, precision).ptr - start);
  std::string prefix;
  if (value < 0 || conversion.sign) prefix = value < 0 ? '-' : conversion.sign;
  return JoinNumber(conversion, prefix,
                    IsOneOf(conversion.type, "EG") ? UpperCased(digits) : digits);
}

template <typename Char>
std::basic_string<Char> TextOf(const FormatArg& argument) {
  const bool is_wide = argument.kind == FormatArg::Kind::kWide;
  if constexpr (sizeof(Char) == 1) {
    return is_wide ? Str_WideToAnsi(argument.wide) : std::string(argument.narrow);
  } else {
    return is_wide ? WString(argument.wide) : Str_AnsiToWide(argument.narrow);
  }
}

template <typename Char>
std::basic_string<Char> FormatValue(Conversion conversion, const FormatArg& argument) {
  if (argument.kind == FormatArg::Kind::kNarrow || argument.kind == FormatArg::Kind::kWide) {
    const std::basic_string<Char> text = TextOf<Char>(argument);
    return conversion.precision < 0 ? text : text.substr(0, conversion.precision);
  }
  if (IsOneOf(conversion.type, "cC")) return {static_cast<Char>(argument.integer)};
  if (IsOneOf(conversion.type, "sS")) {
    conversion.type = argument.kind == FormatArg::Kind::kReal ? 'g' : 'd';
  }
  const std::string number = IsOneOf(conversion.type, "feEgG")
                                 ? FormatReal(conversion, argument)
                                 : FormatInteger(conversion, argument);
  return {number.begin(), number.end()};
}

template <typename Char>
std::basic_string<Char> Format(std::basic_string_view<Char> rest,
                               std::initializer_list<FormatArg> arguments) {
  const FormatArg* next = arguments.begin();
  const auto take_field = [&] {
    if (next == arguments.end()) return 0;
    return std::clamp(ClampCast<int>(AsInteger(*next++)), -kMaxField, kMaxField);
  };

  std::basic_string<Char> result;
  for (size_t percent; (percent = rest.find('%')) != rest.npos;) {
    result += rest.substr(0, percent);
    rest.remove_prefix(percent + 1);
    Conversion conversion = TakeConversion(&rest);
    if (conversion.type == '%' || conversion.type == 0) {
      result += '%';
      continue;
    }
    if (conversion.width == kFromArgument) {
      conversion.width = take_field();
      conversion.left |= conversion.width < 0;
      conversion.width = std::abs(conversion.width);
    }
    if (conversion.precision == kFromArgument) conversion.precision = take_field();
    if (next == arguments.end()) continue;

    const std::basic_string<Char> value = FormatValue<Char>(conversion, *next++);
    const size_t padding = std::max<ptrdiff_t>(0, conversion.width - std::ssize(value));
    result.append(conversion.left ? 0 : padding, ' ').append(value);
    result.append(conversion.left ? padding : 0, ' ');
  }
  return result.append(rest);
}

// One letter for each argument that a format takes.
std::string ArgumentKinds(WStringView rest) {
  std::string kinds;
  for (size_t percent; (percent = rest.find('%')) != rest.npos;) {
    rest.remove_prefix(percent + 1);
    const Conversion conversion = TakeConversion(&rest);
    if (conversion.width == kFromArgument) kinds += 'd';
    if (conversion.precision == kFromArgument) kinds += 'd';
    for (const std::string_view family : {"diuxXo", "cC", "sS", "feEgG"}) {
      if (IsOneOf(conversion.type, family)) kinds += family.front();
    }
  }
  return kinds;
}

}  // namespace

WString Str_FormatV(WStringView format, std::initializer_list<FormatArg> arguments) {
  return Format(format, arguments);
}

std::string Str_FormatV(std::string_view format, std::initializer_list<FormatArg> arguments) {
  return Format(format, arguments);
}

bool Str_HasSameConversions(WStringView english, WStringView translated) {
  return ArgumentKinds(english) == ArgumentKinds(translated);
}
