#include "net/mail/mail_address.h"

#include <algorithm>

#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "net/host_name.h"
#include "net/mime/encodings.h"
#include "net/wrl_errors.h"

namespace {

// The index of the quote that closes the one at `start`; `start` itself when there is none, so
// that a stray quote cannot swallow the entries behind it.
size_t SkipQuoted(WStringView text, size_t start) {
  for (size_t i = start + 1; i < text.size(); ++i) {
    if (text[i] == '"') return i;
    if (text[i] == '\\') ++i;
  }
  return start;
}

// The same for an angle bracket.
size_t SkipBracketed(WStringView text, size_t start) {
  const size_t end = text.find_first_of(W("<>"), start + 1);
  return end != text.npos && text[end] == '>' ? end : start;
}

// The same for the parenthesis of a comment (RFC 5322), which may hold comments of its own.
size_t SkipComment(WStringView text, size_t start) {
  int depth = 0;
  for (size_t i = start; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '(') {
      ++depth;
    } else if (text[i] == ')' && --depth == 0) {
      return i;
    }
  }
  return start;
}

// The first of `sought` outside quotes, angle brackets and comments, or the end of the text.
size_t FindUnenclosed(WStringView text, WStringView sought) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (sought.find(text[i]) != sought.npos) return i;
    if (text[i] == '"') {
      i = SkipQuoted(text, i);
    } else if (text[i] == '<') {
      i = SkipBracketed(text, i);
    } else if (text[i] == '(') {
      i = SkipComment(text, i);
    }
  }
  return text.size();
}

// "ann@a.test (Ann Smith)" as the address and the name that its comment gives.
std::pair<WString, WString> TakeComments(WStringView entry) {
  WString rest;
  WString comment;
  for (size_t i = 0; i < entry.size(); ++i) {
    const size_t end = entry[i] == '(' ? SkipComment(entry, i) : i;
    if (end == i) {
      rest += entry[i];
      continue;
    }
    if (comment.empty()) comment = WString(Str_Trim(entry.substr(i + 1, end - i - 1)));
    i = end;
  }
  return {WString(Str_Trim(WStringView(rest))), comment};
}

WString Unquote(WStringView name) {
  if (name.size() < 2 || name[0] != '"' || SkipQuoted(name, 0) != name.size() - 1) {
    return WString(name);
  }
  WString plain;
  for (size_t i = 1; i + 1 < name.size(); ++i) {
    if (name[i] == '\\') ++i;
    plain += name[i];
  }
  return plain;
}

// The address as typed, and the display name.
std::pair<WString, WString> SplitEntry(WStringView entry) {
  if (const size_t open = FindUnenclosed(entry, W("<")); open < entry.size()) {
    const WStringView rest = entry.substr(open + 1);
    return {WString(Str_Trim(rest.substr(0, rest.find('>')))),
            Unquote(Str_Trim(entry.substr(0, open)))};
  }
  if (entry.find('@') != entry.npos) {
    if (FindUnenclosed(entry, W("(")) < entry.size()) return TakeComments(entry);
    return {WString(entry), {}};
  }
  return {{}, Unquote(entry)};
}

}  // namespace

bool CMailAddress::IsUsable() const {
  return !address.empty() && !Net_HasControlCharacter(address) &&
         address.find_first_of("<>") == address.npos;
}

std::string CMailAddress::ToHeaderText() const {
  const std::string bracketed = "<" + address + ">";
  const WString name = Net_DropLineBreaks(display_name);
  if (name.empty()) return bracketed;
  return (Str_IsAscii(name) ? Net_Quote(Str_ToUtf8(name)) : Net_EncodeHeader(name)) + " " +
         bracketed;
}

ErrCode Net_ParseAddressList(WrlAddressKind kind, WStringView list,
                             std::vector<CMailAddress>* addresses, WString* refused) {
  addresses->clear();
  while (!list.empty()) {
    const size_t length = FindUnenclosed(list, W(";,"));
    auto [typed, display_name] = SplitEntry(Str_Trim(list.substr(0, length)));
    CMailAddress entry = {kind, {}, std::move(display_name)};
    if (const ErrCode converted = Net_AsciiAddress(typed, &entry.address); Err_Failed(converted)) {
      if (refused) *refused = typed;
      addresses->clear();
      return converted;
    }
    if (!entry.address.empty() || !entry.display_name.empty()) {
      addresses->push_back(std::move(entry));
    }
    list.remove_prefix(std::min(length + 1, list.size()));
  }
  return kOk;
}

ErrCode Net_AsciiAddress(WStringView address, std::string* ascii) {
  const size_t at = address.rfind('@');
  const WStringView mailbox = address.substr(0, at);
  if (!Str_IsAscii(mailbox)) return kErrNetAddressNotSendable;
  WString domain;
  if (at != address.npos) RETURN_IF_FAILED(Net_HostToAscii(address.substr(at + 1), &domain));
  *ascii = Str_ToUtf8(mailbox);
  if (at != address.npos) *ascii += "@" + Str_ToUtf8(domain);
  return kOk;
}
