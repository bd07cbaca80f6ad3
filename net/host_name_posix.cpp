#include "net/host_name.h"

#include "base/text/string_util.h"
#include "net/wrl_errors.h"

// The conversion needs the system's tables, which only Windows has; the native build checks the
// parsers around it.
ErrCode Net_HostToAscii(WStringView host, WString* ascii) {
  if (!Str_IsAscii(host)) return kErrNetHostNotConvertible;
  *ascii = host;
  return kOk;
}
