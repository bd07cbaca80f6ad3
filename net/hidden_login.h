#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/types.h"

// The forms in which a login goes to a server: the password as it is, and in base64 alone, with
// the user as PLAIN joins them, and as Basic does, and the password escaped as in an address or
// in quoted-printable text. A server that refuses a command may quote it in its reply, and the
// reply is shown to the user.
std::vector<std::string> Net_LoginForms(std::string_view user, std::string_view password);
// The forms of the login in UTF-8 and in the code page, either of which a server may be sent.
std::vector<std::string> Net_LoginForms(WStringView user, WStringView password);

// The reply with each of the forms in it written as asterisks, and as Net_Printable gives it. A
// form of a few characters is hidden only where it stands apart, so that a short password does not
// garble the reply's code.
std::string Net_HideLogin(std::string_view reply, std::span<const std::string> forms);

// What a server wrote, with each control character as "?": an escape sequence, a bell or a
// carriage return in it would act on the terminal or the window that shows it.
std::string Net_Printable(std::string_view text);
