#include "net/server_address.h"

#include <algorithm>

#include "base/text/string_util.h"
#include "net/wrl_errors.h"

namespace {

constexpr size_t kNone = WStringView::npos;
constexpr size_t kMostPortDigits = 5;

// Where the parts of an address stand; each end is one past its part.
struct Split {
  size_t scheme_end = 0;  // of the text before "://", 0 for none
  size_t start = 0;       // of the authority
  size_t at = kNone;      // the "@" that ends a login
  size_t colon = kNone;   // the ":" that ends its user name
  size_t host = 0;
  size_t end = 0;  // of the authority
};

bool IsSchemeLetter(WChar c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || Str_IsDigit(c) || c == '+' ||
         c == '-' || c == '.';
}

// "host:8080/a" and "host/a?next=http://b" have no scheme.
size_t SchemeEnd(WStringView text) {
  const size_t mark = text.find(W("://"));
  if (mark == kNone || mark == 0 || text.substr(0, mark).find_first_of(W("/?#")) != kNone) return 0;
  return std::all_of(text.begin(), text.begin() + mark, IsSchemeLetter) ? mark : 0;
}

Split SplitOf(WStringView text) {
  Split split;
  split.scheme_end = SchemeEnd(text);
  split.start = split.scheme_end == 0 ? 0 : split.scheme_end + 3;
  split.end = std::min(text.find_first_of(W("/?#"), split.start), text.size());
  const size_t at = text.substr(0, split.end).rfind('@');
  split.host = split.start;
  if (at != kNone && at >= split.start) {
    split.at = at;
    split.host = at + 1;
    const size_t colon = text.substr(0, at).find(':', split.start);
    if (colon != kNone) split.colon = colon;
  }
  return split;
}

// The ":" before the port of `authority`, which holds no login.
size_t PortColon(WStringView authority) {
  if (authority.starts_with('[')) {
    const size_t close = authority.find(']');
    return close != kNone && close + 1 < authority.size() ? close + 1 : kNone;
  }
  const size_t colon = authority.find(':');
  // Several colons without brackets make an IPv6 address, whose last group is no port.
  return colon != kNone && authority.find(':', colon + 1) == kNone ? colon : kNone;
}

bool ReadPort(WStringView digits, uint16_t* port) {
  *port = 0;
  if (digits.empty()) return true;
  if (digits.size() > kMostPortDigits || digits.find_first_not_of(W("0123456789")) != kNone)
    return false;
  int number = 0;
  for (const WChar digit : digits) number = number * 10 + (digit - '0');
  if (number < 1 || number > UINT16_MAX) return false;
  *port = static_cast<uint16_t>(number);
  return true;
}

// What brackets may hold: an IPv6 address, its last groups perhaps written as an IPv4 one. A name
// would go to the resolver as it stands, and a zone ("%eth0") names an interface of this machine,
// whose address means nothing to the server.
bool IsIpv6Literal(WStringView inside) {
  return inside.find(':') != kNone &&
         inside.find_first_not_of(W("0123456789abcdefABCDEF:.")) == kNone;
}

}  // namespace

ErrCode Net_ParseServerAddress(WStringView text, ServerAddress* address) {
  *address = {};
  const Split split = SplitOf(text);
  if (split.scheme_end) address->scheme = WString(text.substr(0, split.scheme_end));
  if (split.at != kNone) {
    address->has_login = true;
    const size_t user_end = split.colon == kNone ? split.at : split.colon;
    address->user = WString(text.substr(split.start, user_end - split.start));
    address->has_password = split.colon != kNone;
    if (address->has_password)
      address->password = WString(text.substr(split.colon + 1, split.at - split.colon - 1));
  }
  const WStringView authority = text.substr(split.host, split.end - split.host);
  const size_t colon = PortColon(authority);
  const WStringView host = authority.substr(0, colon);
  if (colon != kNone && authority[colon] != ':') return kErrNetInvalidArgument;
  if (colon != kNone && !ReadPort(authority.substr(colon + 1), &address->port))
    return kErrNetInvalidArgument;
  const bool bracketed = host.starts_with('[');
  if (host.empty() || bracketed != host.ends_with(']') ||
      (bracketed && !IsIpv6Literal(host.substr(1, host.size() - 2))) ||
      (!bracketed && host.find_first_of(W("[]")) != kNone)) {
    return kErrNetInvalidArgument;
  }
  address->host = WString(host);
  address->rest = WString(text.substr(split.end));
  return kOk;
}

WString Net_WithoutPassword(WStringView text) {
  const Split split = SplitOf(text);
  if (split.colon != kNone) {
    return WString(text.substr(0, split.colon)) + WString(text.substr(split.at));
  }
  if (split.at != kNone) return WString(text);
  // No login in the authority: an "@" after it may end one whose password cut it short.
  const size_t at = text.rfind('@');
  const WStringView authority = text.substr(split.start, split.end - split.start);
  const size_t colon = authority.find(':');
  uint16_t port = 0;
  if (at == kNone || at < split.end || colon == kNone || authority.starts_with('[') ||
      ReadPort(authority.substr(colon + 1), &port)) {
    return WString(text);
  }
  return WString(text.substr(0, split.start + colon)) + WString(text.substr(at));
}

std::string Net_ResolverHost(std::string_view host) {
  if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  return std::string(host);
}
