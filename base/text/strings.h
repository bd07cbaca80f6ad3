#pragma once

#include <algorithm>

#include "base/text/format.h"
#include "base/types.h"

// A standard string with the cutting and formatting operations that the interfaces use. It
// converts to and from the standard string freely.
template <typename Char>
class CBasicStr : public std::basic_string<Char> {
 public:
  using Base = std::basic_string<Char>;
  using View = std::basic_string_view<Char>;
  using Base::Base;

  CBasicStr() = default;
  CBasicStr(Base text) : Base(std::move(text)) {}

  // Counts and positions outside the text are clipped to it.
  CBasicStr Mid(ptrdiff_t start, ptrdiff_t count) const {
    return this->substr(Clip(start), Clip(count));
  }
  CBasicStr Left(ptrdiff_t count) const { return Mid(0, count); }
  CBasicStr Right(ptrdiff_t count) const { return this->substr(this->size() - Clip(count)); }

  template <typename... Arguments>
  void Format(View format, const Arguments&... arguments) {
    *this = Str_FormatV(format, {FormatArg(arguments)...});
  }

 private:
  size_t Clip(ptrdiff_t value) const {
    return static_cast<size_t>(std::clamp<ptrdiff_t>(value, 0, std::ssize(*this)));
  }
};

// The libraries' strings.
using CWStr = CBasicStr<WChar>;
using CAStr = CBasicStr<char>;

// The application's strings and buffers.
using CCowString = CBasicStr<WChar>;
using CStringBuffer = CBasicStr<WChar>;
using CByteBuffer = Bytes;

// Splits a list of texts as Windows gives it: each followed by a NUL, and one more NUL at the end.
// Stops at the first empty text.
std::vector<WString> Str_SplitMultiString(WStringView list);
