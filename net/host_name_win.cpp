#include "net/host_name.h"

#include <algorithm>

#include "base/text/string_util.h"
#include "net/wrl_errors.h"

// Needs the Windows types.
#include <windows.h>

namespace {

// Letters, digits, hyphens and dots; the underscore too, which some hosts' names hold. The
// conversion lets a blank or a slash through, which no host name holds.
bool IsHostCharacter(WChar c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || Str_IsDigit(c) || c == '-' ||
         c == '.' || c == '_';
}

}  // namespace

ErrCode Net_HostToAscii(WStringView host, WString* ascii) {
  if (Str_IsAscii(host)) {
    *ascii = host;
    return kOk;
  }
  const WString name(host);
  const int size = IdnToAscii(0, name.c_str(), static_cast<int>(name.size()), nullptr, 0);
  if (size <= 0) return kErrNetHostNotConvertible;
  ascii->resize(size);
  if (IdnToAscii(0, name.c_str(), static_cast<int>(name.size()), ascii->data(), size) != size ||
      !std::ranges::all_of(*ascii, IsHostCharacter)) {
    ascii->clear();
    return kErrNetHostNotConvertible;
  }
  return kOk;
}
