#pragma once

#include <cstdint>

#include "base/error.h"
#include "base/types.h"

// A server as a setting or an address names it: "host", "host:21", "[::1]:8080", "host/in" or
// "ftp://ann:secret@[::1]:2121/in".
struct ServerAddress {
  WString scheme;  // as written before "://"; empty when there is none
  bool has_login = false;
  WString user;  // as written, escapes and all
  bool has_password = false;
  WString password;
  // As written; an IPv6 literal keeps its brackets, as a Host header and a message write it.
  WString host;
  uint16_t port = 0;  // 0 when none is written
  WString rest;       // the folder, query and fragment, from the "/", "?" or "#" on
};

// Reads `text` as browsers do. The authority ends at the first "/", "?" or "#" after the scheme;
// a login ends at the last "@" in it, and its user name at the first ":", so that a password may
// hold "@" and ":". An IPv6 address is written in brackets; one without, which has several
// colons, is the host as a whole. A port is 1 to 65535, and "host:" names none. Gives
// kErrNetInvalidArgument for a port that is none of these, an unclosed bracket, brackets around
// anything but an IPv6 address (a name, an IPv4 address, a zone) or no host.
ErrCode Net_ParseServerAddress(WStringView text, ServerAddress* address);

// `text` as it may be shown: "ftp://ann:secret@host/in" as "ftp://ann@host/in", split as
// Net_ParseServerAddress splits it. A password typed with a "/", "?" or "#" as it is ends the
// authority early and leaves what follows as no port; such an address, which is refused, is
// shown without anything from that ":" to its last "@".
WString Net_WithoutPassword(WStringView text);

// The host as a resolver takes it: an IPv6 literal without its brackets.
std::string Net_ResolverHost(std::string_view host);
