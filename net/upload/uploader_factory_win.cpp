#include "net/upload/uploader_factory.h"

#include <algorithm>

#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "net/host_name.h"
#include "net/mime/encodings.h"
#include "net/upload/ftp_uploader.h"
#include "net/upload/http_uploader.h"

namespace {

struct Scheme {
  WrlServerKind kind;
  INTERNET_SCHEME number;
  const wchar_t* prefix;
  uint16_t port;
};

constexpr Scheme kSchemes[] = {
    {WrlServerKind::kHttp, INTERNET_SCHEME_HTTP, L"http://", INTERNET_DEFAULT_HTTP_PORT},
    {WrlServerKind::kHttps, INTERNET_SCHEME_HTTPS, L"https://", INTERNET_DEFAULT_HTTPS_PORT},
    {WrlServerKind::kFtp, INTERNET_SCHEME_FTP, L"ftp://", INTERNET_DEFAULT_FTP_PORT},
};

template <typename Key>
const Scheme* FindScheme(Key Scheme::*field, Key value) {
  const Scheme* scheme = std::ranges::find(kSchemes, value, field);
  return scheme == std::end(kSchemes) ? nullptr : scheme;
}

// "host:8080" and "host/a?next=http://b" have none.
bool HasScheme(WStringView text) {
  const size_t end = text.find_first_of(L":/?");
  return end != text.npos && text.substr(end).starts_with(L"://");
}

// The port that the address names, 0 for none: WinInet fills in the scheme's port, so only the
// text can tell, and it keeps the low 16 bits of a larger number, which would name another port.
ErrCode PortOf(WStringView url, uint16_t* port) {
  *port = 0;
  WStringView authority = url.substr(url.find(L"//") + 2);
  authority = authority.substr(0, authority.find_first_of(L"/?#"));
  const size_t last = authority.find_last_of(L":@]");
  if (last == authority.npos || authority[last] != ':' || last + 1 == authority.size()) return kOk;
  const WStringView digits = authority.substr(last + 1);
  if (digits.size() > 5 || digits.find_first_not_of(L"0123456789") != digits.npos)
    return kErrNetInvalidArgument;
  const int number = Str_ToInt(Str_WideToAnsi(digits));
  if (number < 1 || number > UINT16_MAX) return kErrNetInvalidArgument;
  *port = static_cast<uint16_t>(number);
  return kOk;
}

WString TextOf(const wchar_t* start, DWORD length) {
  return start ? WString(start, length) : WString();
}

WString TextOf(std::span<const WChar> field) { return WString(Str_FromBuffer(field)); }

// Takes the login out of `url`, which has its scheme. The login ends at the last "@" before the
// folder or the query, since a password may hold an "@", and the user name at its first ":", since
// a password may hold a ":". An "@" in the folder or the query is theirs: read as the end of a
// login, it would send the login to a host named by the rest of the path. Each part is read with
// its escapes, so a "/" of a password is written %2F. The platform's cracking would end the login
// at the first "@" and the user name at the last ":".
void TakeLogin(WString* url, WString* user, WString* password) {
  const size_t start = url->find(L"://") + 3;
  const size_t end = std::min(url->find_first_of(L"/?#", start), url->size());
  const size_t at = WStringView(*url).substr(0, end).rfind('@');
  if (at == WString::npos || at < start) return;
  const WStringView login = WStringView(*url).substr(start, at - start);
  const size_t colon = login.find(':');
  *user = Net_DecodePercent(login.substr(0, colon));
  if (colon != WStringView::npos) *password = Net_DecodePercent(login.substr(colon + 1));
  url->erase(start, at + 1 - start);
}

ErrCode ParseTarget(const WrlServerSettings& server, UploadTarget* target) {
  const Scheme* own_scheme = FindScheme(&Scheme::kind, server.kind);
  WString url(Str_Trim(TextOf(server.server)));
  if (!own_scheme || Net_HasControlCharacter(url)) return kErrNetInvalidArgument;
  if (url.empty()) return kErrNetNoServer;
  if (!HasScheme(url)) url.insert(0, own_scheme->prefix);
  WString user;
  WString password;
  TakeLogin(&url, &user, &password);

  // A length without a buffer asks for a pointer into the text.
  URL_COMPONENTSW parts = {.dwStructSize = sizeof(parts),
                           .dwHostNameLength = 1,
                           .dwUrlPathLength = 1,
                           .dwExtraInfoLength = 1};
  if (!InternetCrackUrlW(url.c_str(), 0, 0, &parts)) return Err_LastSystemError();
  const Scheme* scheme = FindScheme(&Scheme::number, parts.nScheme);
  if (!scheme || parts.dwHostNameLength == 0) return kErrNetInvalidArgument;

  target->kind = scheme->kind;
  RETURN_IF_FAILED(
      Net_HostToAscii(TextOf(parts.lpszHostName, parts.dwHostNameLength), &target->host));
  RETURN_IF_FAILED(PortOf(url, &target->port));
  if (target->port == 0 && server.port != own_scheme->port) target->port = server.port;
  if (target->port == 0) target->port = scheme->port;
  target->user = user.empty() ? TextOf(server.user) : user;
  target->password = password.empty() ? TextOf(server.password) : password;
  target->path = TextOf(parts.lpszUrlPath, parts.dwUrlPathLength);
  // A server's folder is a name of its own, which the address writes with escapes; a web server
  // reads them itself.
  if (scheme->kind == WrlServerKind::kFtp) target->path = Net_DecodePercent(target->path);
  // An escaped line break would end a command early.
  if (Net_HasControlCharacter(target->user) || Net_HasControlCharacter(target->password) ||
      Net_HasControlCharacter(target->path)) {
    return kErrNetInvalidArgument;
  }
  const WString extra = TextOf(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  target->query = extra.substr(0, extra.find('#'));
  return kOk;
}

}  // namespace

ErrCode Net_CreateUploader(const WrlServerSettings& server, WrlAccessType access,
                           const WrlProxySettings* proxy, std::unique_ptr<CInetSession>* uploader) {
  UploadTarget target;
  RETURN_IF_FAILED(ParseTarget(server, &target));
  if (target.kind == WrlServerKind::kFtp) {
    *uploader = std::make_unique<CFtpUploader>(std::move(target));
    return kOk;
  }
  target.access = access;
  if (proxy) target.proxy = *proxy;
  *uploader = std::make_unique<CHttpUploader>(std::move(target));
  return kOk;
}
