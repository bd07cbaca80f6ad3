#include "net/upload/uploader_factory.h"

#include <algorithm>

#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "net/host_name.h"
#include "net/mime/encodings.h"
#include "net/server_address.h"
#include "net/upload/ftp_uploader.h"
#include "net/upload/http_uploader.h"

namespace {

struct Scheme {
  WrlServerKind kind;
  const wchar_t* name;
  uint16_t port;
};

constexpr Scheme kSchemes[] = {
    {WrlServerKind::kHttp, L"http", INTERNET_DEFAULT_HTTP_PORT},
    {WrlServerKind::kHttps, L"https", INTERNET_DEFAULT_HTTPS_PORT},
    {WrlServerKind::kFtp, L"ftp", INTERNET_DEFAULT_FTP_PORT},
};

const Scheme* FindScheme(WrlServerKind kind) {
  const Scheme* scheme = std::ranges::find(kSchemes, kind, &Scheme::kind);
  return scheme == std::end(kSchemes) ? nullptr : scheme;
}

WString TextOf(std::span<const WChar> field) { return WString(Str_FromBuffer(field)); }

const Scheme* SchemeNamed(WStringView name) {
  for (const Scheme& scheme : kSchemes) {
    if (Str_EqualsNoCase(name, WStringView(scheme.name))) return &scheme;
  }
  return nullptr;
}

// The address is split as Net_ParseServerAddress does, and each part of its login read with its
// escapes, so that a "/" of a password is written %2F. An "@" in the folder or the query is
// theirs: read as the end of a login, it would send the login to a host named by the rest of the
// path.
ErrCode ParseTarget(const WrlServerSettings& server, UploadTarget* target) {
  const Scheme* own_scheme = FindScheme(server.kind);
  const WString url(Str_Trim(TextOf(server.server)));
  if (!own_scheme || Net_HasControlCharacter(url)) return kErrNetInvalidArgument;
  if (url.empty()) return kErrNetNoServer;
  ServerAddress address;
  RETURN_IF_FAILED(Net_ParseServerAddress(url, &address));
  const Scheme* scheme = address.scheme.empty() ? own_scheme : SchemeNamed(address.scheme);
  if (!scheme) return kErrNetInvalidArgument;

  target->kind = scheme->kind;
  RETURN_IF_FAILED(Net_HostToAscii(address.host, &target->host));
  target->port = address.port;
  if (target->port == 0 && server.port != own_scheme->port) target->port = server.port;
  if (target->port == 0) target->port = scheme->port;
  const WString user = Net_DecodePercent(address.user);
  const WString password = Net_DecodePercent(address.password);
  target->user = user.empty() ? TextOf(server.user) : user;
  target->password = password.empty() ? TextOf(server.password) : password;
  const WStringView rest = address.rest;
  const size_t extra = std::min(rest.find_first_of(L"?#"), rest.size());
  target->path = WString(rest.substr(0, extra));
  // A server's folder is a name of its own, which the address writes with escapes; a web server
  // reads them itself.
  if (scheme->kind == WrlServerKind::kFtp) target->path = Net_DecodePercent(target->path);
  // An escaped line break would end a command early.
  if (Net_HasControlCharacter(target->user) || Net_HasControlCharacter(target->password) ||
      Net_HasControlCharacter(target->path)) {
    return kErrNetInvalidArgument;
  }
  const WStringView query = rest.substr(extra);
  target->query = WString(query.substr(0, query.find('#')));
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
