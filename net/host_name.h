#pragma once

#include "base/error.h"
#include "base/types.h"

// The ASCII form of a host name, as resolvers and peers take it: a name beyond ASCII (an
// internationalised domain name) becomes its "xn--" form. An ASCII name is left as it is, so
// that addresses such as "[::1]" pass. Gives kErrNetHostNotConvertible for a name that has no
// such form.
ErrCode Net_HostToAscii(WStringView host, WString* ascii);
