#include "net/upload/http_uploader.h"

#include <algorithm>

#include "base/scope_exit.h"
#include "base/text/format.h"
#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "net/bypass_list.h"
#include "net/hidden_login.h"
#include "net/host_name.h"
#include "net/mime/encodings.h"
#include "net/mime/identifiers.h"
#include "net/server_address.h"
#include "net/upload/http_login.h"

namespace {

constexpr size_t kBytesPerUnit = 4096;
constexpr int kOk200 = 200;
constexpr int kMultipleChoices = 300;
constexpr int kBadRequest = 400;
constexpr int kDenied = 401;
constexpr int kProxyLoginWanted = 407;
constexpr int kTemporaryRedirect = 307;
constexpr int kPermanentRedirect = 308;
constexpr uint16_t kHttpPort = 80;
constexpr uint16_t kHttpsPort = 443;

ErrCode SetField(std::vector<CFormField>* fields, std::string_view name, WStringView value) {
  if (name.empty() || Net_HasControlCharacter(name)) return kErrNetInvalidArgument;
  auto field = std::ranges::find(*fields, name, &CFormField::name);
  if (field == fields->end()) field = fields->insert(field, {std::string(name)});
  field->value = Str_WideToAnsi(value);
  return kOk;
}

bool IsRedirect(int status) { return status >= kMultipleChoices && status < kBadRequest; }

// Of an answer that does not deliver the form.
ErrCode FromStatus(int status) {
  if (status < kOk200) return kErrNetUnknownResponse;
  if (status == kDenied) return kErrNetServerAuth;
  if (status == kProxyLoginWanted) return kErrNetProxyAuth;
  return kErrNetRefused;
}

// A request line carries ASCII alone: the rest of the address goes as its UTF-8 bytes in percent
// form, as servers decode it.
std::string RequestTarget(WStringView text) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string target;
  for (const char letter : Str_ToUtf8(text)) {
    const auto byte = static_cast<unsigned char>(letter);
    if (byte > ' ' && byte < 0x7F) {
      target += letter;
    } else {
      target += {'%', kHex[byte >> 4], kHex[byte & 15]};
    }
  }
  return target;
}

constexpr size_t kClientNonceDigits = 32;
// How often a server may call a Digest nonce stale before its answer counts as a refusal.
constexpr int kMostStaleNonces = 3;

std::vector<HttpChallenge> ChallengesOf(const HttpAnswer& answer) {
  return Http_ReadChallenges(answer.Values(
      answer.status == kProxyLoginWanted ? "Proxy-Authenticate" : "WWW-Authenticate"));
}

// RFC 7616 and RFC 7617: a server that takes a login in UTF-8 says so with the parameter
// charset="UTF-8" of its challenge. Without it, the login goes in the code page.
bool AsksForUtf8(const HttpChallenge& challenge) {
  return Str_EqualsNoCase(challenge.Parameter("charset"), "UTF-8");
}

// The host and port of a proxy as the settings name it: "proxy", "proxy:8080",
// "http://proxy:8080/" or "[::1]:3128". One that does not read stays the host as a whole, which
// then names none, rather than have a part of it taken for another host or port.
void ParseProxy(const std::string& text, uint16_t port, std::string* host, uint16_t* proxy_port) {
  ServerAddress address;
  *proxy_port = port;
  if (Err_Failed(Net_ParseServerAddress(Str_AnsiToWide(text), &address))) {
    *host = text;
    return;
  }
  *host = Net_ResolverHost(Str_WideToAnsi(address.host));
  if (address.port != 0) *proxy_port = address.port;
}

// The proxy that the system's internet settings name for the scheme, unless they pass the host
// by.
void SystemProxy(const std::string& host, bool secure, std::string* proxy_host,
                 uint16_t* proxy_port) {
  DWORD size = 0;
  InternetQueryOptionW(nullptr, INTERNET_OPTION_PROXY, nullptr, &size);
  if (size < sizeof(INTERNET_PROXY_INFO)) return;
  std::vector<uint8_t> buffer(size);
  if (!InternetQueryOptionW(nullptr, INTERNET_OPTION_PROXY, buffer.data(), &size)) return;
  const auto* info = reinterpret_cast<const INTERNET_PROXY_INFO*>(buffer.data());
  if (info->dwAccessType != INTERNET_OPEN_TYPE_PROXY || !info->lpszProxy) return;
  const auto words = [](const wchar_t* text) {
    std::vector<std::string> list;
    const std::string all = text ? Str_WideToAnsi(text) : std::string();
    for (size_t start = 0; start < all.size();) {
      const size_t end = std::min(all.find_first_of("; ", start), all.size());
      if (end > start) list.push_back(all.substr(start, end - start));
      start = end + 1;
    }
    return list;
  };
  if (info->lpszProxyBypass && Net_BypassesProxy(Str_WideToAnsi(info->lpszProxyBypass), host))
    return;
  const std::string wanted = secure ? "https=" : "http=";
  std::string chosen;
  for (const std::string& entry : words(info->lpszProxy)) {
    if (entry.starts_with(wanted)) chosen = entry.substr(wanted.size());
    if (chosen.empty() && entry.find('=') == entry.npos) chosen = entry;
  }
  if (!chosen.empty()) ParseProxy(chosen, kHttpPort, proxy_host, proxy_port);
}

}  // namespace

ErrCode CHttpUploader::SetRequestHeader(std::string_view name, WStringView value) {
  if (value.find_first_of(L"\r\n") != value.npos) return kErrNetInvalidArgument;
  return SetField(&request_headers_, name, value);
}

ErrCode CHttpUploader::SetFormField(std::string_view name, WStringView value) {
  return SetField(&form_fields_, name, value);
}

ErrCode CHttpUploader::SetProgress(ProgressCallback callback) {
  progress_.SetCallback(std::move(callback));
  return kOk;
}

void CHttpUploader::Enqueue(CUploadFile file) {
  const auto same = std::ranges::find(files_, file.field_name, &CUploadFile::field_name);
  if (same == files_.end()) return CInetSession::Enqueue(std::move(file));
  *same = std::move(file);
}

ErrCode CHttpUploader::ChooseRoute() {
  route_ = {.host = Str_WideToAnsi(target_.host),
            .port = target_.port,
            .secure = target_.kind == WrlServerKind::kHttps};
  route_.host = Net_ResolverHost(route_.host);
  if (target_.access == WrlAccessType::kProxy) {
    // A proxy named without a port is on that of HTTP, as one of the system's settings is.
    const auto port = static_cast<uint16_t>(target_.proxy.port);
    ParseProxy(std::string(Str_FromBuffer(target_.proxy.server)), port != 0 ? port : kHttpPort,
               &route_.proxy_host, &route_.proxy_port);
    if (route_.proxy_host.empty()) route_.proxy_host = "127.0.0.1";
  } else if (target_.access == WrlAccessType::kSystem) {
    SystemProxy(route_.host, route_.secure, &route_.proxy_host, &route_.proxy_port);
  }
  return kOk;
}

// The proxy is named as what failed until it has passed the request on.
ErrCode CHttpUploader::Connect() {
  connection_ = std::make_unique<CHttpConnection>(std::chrono::milliseconds(timeout_ms_));
  const bool by_proxy = !route_.proxy_host.empty();
  for (;;) {
    HttpAnswer tunnel;
    if (by_proxy && !proxy_passed_) {
      report_.by_proxy = true;
      // An IPv6 address is named in its brackets, as a server's is.
      const bool literal = route_.proxy_host.find(':') != std::string::npos;
      report_.host = Str_AnsiToWide(literal ? "[" + route_.proxy_host + "]" : route_.proxy_host);
      report_.port = route_.proxy_port;
      report_.step = route_.secure ? WrlUploadStep::kTunnel : WrlUploadStep::kConnection;
    }
    const std::string tunnel_login =
        by_proxy && route_.secure ? proxy_login_.Line("Proxy-Authorization", "CONNECT",
                                                      Http_HostAndPort(route_.host, route_.port))
                                  : std::string();
    const ErrCode opened = connection_->Open(route_, tunnel_login, &tunnel);
    if (tunnel.status == kProxyLoginWanted) {
      Next next = Next::kDone;
      RETURN_IF_FAILED(AnswerChallenge(tunnel, &next, /*tunnel=*/true));
      continue;
    }
    const bool tunnel_open = tunnel.status / 100 == 2;
    if (tunnel.status != 0 && !tunnel_open && Err_Failed(opened)) return Refuse(tunnel, opened);
    // Once the proxy has opened the tunnel, the handshake and its certificate are the server's.
    if (tunnel_open) {
      NameServer();
      report_.step = WrlUploadStep::kConnection;
    }
    RETURN_IF_FAILED(opened);
    if (by_proxy && route_.secure) NameServer();
    fresh_connection_ = true;
    return kOk;
  }
}

void CHttpUploader::NameServer() {
  proxy_passed_ = true;
  report_.by_proxy = false;
  report_.host = target_.host;
  report_.port = target_.port;
}

ErrCode CHttpUploader::Deliver(std::span<COutgoingFile> contents, uint32_t /*flags*/) {
  const std::string boundary = Net_MakeBoundary();
  content_type_ = "multipart/form-data; boundary=" + Net_Quote(boundary);
  const std::vector<Part> parts = MakeParts(boundary, contents);
  uint64_t length = 0;
  for (const Part& part : parts) {
    length += part.text.size() + (part.content ? part.content->Size() : 0);
  }
  RETURN_IF_FAILED(ChooseRoute());
  report_.step = WrlUploadStep::kConnection;
  RETURN_IF_FAILED(Connect());

  std::string object = RequestTarget((target_.path.empty() ? L"/" : target_.path) + target_.query);
  // The empty request: a server may well dislike an empty form, and any trouble other than a
  // login shows in the real request.
  for (;;) {
    HttpAnswer answer;
    report_.step = WrlUploadStep::kRequest;
    RETURN_IF_FAILED(Exchange(MakeHead(object, 0), {}, 0, &answer));
    // The proxy passed the request on, unless it asks for its own login.
    if (answer.status != kProxyLoginWanted) NameServer();
    report_.step = WrlUploadStep::kLogin;
    Next next = Next::kDone;
    if (answer.status == kDenied || answer.status == kProxyLoginWanted)
      RETURN_IF_FAILED(AnswerChallenge(answer, &next));
    if (next == Next::kDone) break;
  }
  // A form that was moved goes once more, to the same server by the same scheme: there alone
  // does its login belong.
  for (int redirects = 0;;) {
    HttpAnswer answer;
    const ErrCode posted = Exchange(MakeHead(object, length), parts, length, &answer);
    if (Err_Failed(posted)) {
      report_.file_failed = !Err_IsCancelled(posted);
      return posted;
    }
    report_.step = WrlUploadStep::kAnswer;
    if (answer.status >= kOk200 && answer.status < kMultipleChoices) {
      report_.files_taken = files_.size();
      return kOk;
    }
    if (answer.status == kDenied || answer.status == kProxyLoginWanted) {
      Next next = Next::kDone;
      const ErrCode given = AnswerChallenge(answer, &next);
      report_.file_failed = true;
      RETURN_IF_FAILED(given);
      if (next == Next::kAgain) continue;
    }
    const std::string location = answer.Value("Location");
    const bool moved = answer.status == kTemporaryRedirect || answer.status == kPermanentRedirect;
    std::optional<std::string> moved_to = ObjectOnThisServer(object, Str_AnsiToWide(location));
    if (moved && moved_to && redirects++ == 0) {
      object = *moved_to;
      continue;
    }
    report_.file_failed = true;
    report_.server_reply = answer.StatusLine();
    if (IsRedirect(answer.status) && !location.empty()) report_.server_reply += ", to " + location;
    report_.server_reply = Quoted(report_.server_reply);
    return FromStatus(answer.status);
  }
}

// The form goes on a connection of its own: a server may close a kept connection a moment after
// its answer, and a form sent into it would be lost. An empty request that met a kept connection
// closed goes once more on a new one.
ErrCode CHttpUploader::Exchange(const std::string& head, std::span<const Part> parts,
                                uint64_t body_length, HttpAnswer* answer) {
  const bool reused = !fresh_connection_ && parts.empty() && connection_->IsUsable();
  if (!fresh_connection_ && !reused) {
    const WrlUploadStep step = report_.step;
    report_.step = WrlUploadStep::kConnection;
    connection_->Close();
    RETURN_IF_FAILED(Connect());
    report_.step = step;
  }
  fresh_connection_ = false;
  if (parts.empty()) {
    ErrCode answered = connection_->Send(head);
    if (Err_Succeeded(answered)) answered = connection_->ReadAnswer(answer);
    const bool closed = answered == kErrNetConnectionClosed || answered == kErrNetConnectionAborted;
    if (!reused || !closed) return answered;
    connection_->Close();
    fresh_connection_ = false;
    return Exchange(head, parts, body_length, answer);
  } else {
    report_.step = WrlUploadStep::kFile;
    RETURN_IF_FAILED(connection_->Send(head));
    RETURN_IF_FAILED(PostBody(parts, body_length));
    report_.step = WrlUploadStep::kAnswer;
  }
  return connection_->ReadAnswer(answer);
}

// Digest goes before Basic where the server offers both. A second challenge is a refusal of the
// login given, unless it says that only the Digest nonce was stale: the password was right, and
// the login goes once more with the new nonce.
ErrCode CHttpUploader::AnswerChallenge(const HttpAnswer& answer, Next* next, bool tunnel) {
  const bool proxy = answer.status == kProxyLoginWanted;
  // A proxy asks for its login in answer to the tunnel or to a request that it passes on. A 407
  // that the server gives, directly or inside the tunnel, is a refusal, and no login answers it.
  if (proxy && (route_.proxy_host.empty() || (route_.secure && !tunnel))) {
    report_.server_reply = Quoted(answer.StatusLine());
    return kErrNetRefused;
  }
  const std::vector<HttpChallenge> challenges = ChallengesOf(answer);
  CHttpLogin& login = proxy ? proxy_login_ : server_login_;
  const WString user = proxy ? Str_AnsiToWide(Str_FromBuffer(target_.proxy.user)) : target_.user;
  const WString password =
      proxy ? Str_AnsiToWide(Str_FromBuffer(target_.proxy.password)) : target_.password;
  HttpChallenge chosen;
  const CHttpLogin::Scheme scheme = CHttpLogin::Choose(challenges, &chosen);
  const bool digest = scheme == CHttpLogin::Scheme::kDigest;
  const bool stale = digest && login.scheme() == CHttpLogin::Scheme::kDigest &&
                     Str_EqualsNoCase(chosen.Parameter("stale"), "true") &&
                     stale_nonces_ < kMostStaleNonces;
  if ((login.IsGiven() && !stale) || user.empty() || scheme == CHttpLogin::Scheme::kNone) {
    report_.offered_logins = Http_SchemeNames(challenges);
    return Refuse(answer, FromStatus(answer.status));
  }
  if (stale) ++stale_nonces_;
  const bool utf8 = AsksForUtf8(chosen);
  // A login beyond the code page would arrive as question marks, so it goes nowhere.
  const auto in_code_page = [](const WString& text) {
    return Str_AnsiToWide(Str_WideToAnsi(text)) == text;
  };
  // Basic parts the user from the password at the first colon, so a user name that holds one
  // would reach the server as a shorter name and the rest of it in front of the password.
  const bool user_colon = !digest && user.find(L':') != WString::npos;
  const WString login_text = user + L":" + password;
  if (user_colon || (!utf8 && !in_code_page(login_text))) {
    if (proxy) return Refuse(answer, kErrNetLoginNotSendable);
    report_.login_refused =
        !user_colon && in_code_page(user) ? WrlLoginPart::kPassword : WrlLoginPart::kUser;
    return kErrNetLoginNotSendable;
  }
  const auto encode = [&](const WString& text) {
    return utf8 ? Str_ToUtf8(text) : Str_WideToAnsi(text);
  };
  login.Answer(scheme, chosen, encode(user), encode(password),
               Net_MakeRandomDigits(kClientNonceDigits));
  *next = Next::kAgain;
  return kOk;
}

// What a server or proxy said, as it may be shown: either may quote a login that it refused.
std::string CHttpUploader::Quoted(std::string_view reply) const {
  std::vector<std::string> forms = Net_LoginForms(target_.user, target_.password);
  std::ranges::move(Net_LoginForms(Str_AnsiToWide(Str_FromBuffer(target_.proxy.user)),
                                   Str_AnsiToWide(Str_FromBuffer(target_.proxy.password))),
                    std::back_inserter(forms));
  return Net_HideLogin(reply, forms);
}

ErrCode CHttpUploader::Refuse(const HttpAnswer& answer, ErrCode code) {
  report_.server_reply = Quoted(answer.StatusLine());
  if (report_.offered_logins.empty() &&
      (answer.status == kDenied || answer.status == kProxyLoginWanted)) {
    report_.offered_logins = Http_SchemeNames(ChallengesOf(answer));
  }
  return code;
}

std::string CHttpUploader::MakeHead(const std::string& object, uint64_t body_length) {
  const bool secure = route_.secure;
  const bool default_port = route_.port == (secure ? kHttpsPort : kHttpPort);
  std::string host =
      route_.host.find(':') != std::string::npos ? "[" + route_.host + "]" : route_.host;
  if (!default_port) host += Str_FormatA(":%u", route_.port);
  // A proxy that passes requests on takes the whole address.
  const bool forwarded = !route_.proxy_host.empty() && !secure;
  const std::string target = forwarded ? "http://" + host + object : object;
  std::string head =
      "POST " + target + " HTTP/1.1\r\nHost: " + host + "\r\nUser-Agent: Wirrel30\r\n";
  // A Digest login covers the request target: the server's the path, which a proxy that passes
  // the request on writes in its own request line, and the proxy's the whole address, which it
  // reads.
  head += server_login_.Line("Authorization", "POST", object);
  if (forwarded) head += proxy_login_.Line("Proxy-Authorization", "POST", target);
  head += "Accept-Encoding: gzip, deflate\r\n";
  if (body_length > 0) head += "Content-Type: " + content_type_ + "\r\n";
  head += Str_FormatA("Content-Length: %llu\r\n", body_length);
  for (const CFormField& header : request_headers_) {
    if (!header.value.empty()) head += header.name + ": " + header.value + "\r\n";
  }
  return head + "\r\n";
}

// The request target that `location` names when it is on the server and scheme of the upload.
std::optional<std::string> CHttpUploader::ObjectOnThisServer(const std::string& object,
                                                             const WString& location) const {
  if (location.empty() || Net_HasControlCharacter(location)) return std::nullopt;
  if (location.starts_with(L"//")) return std::nullopt;
  if (location.starts_with(L"/")) return RequestTarget(location);
  if (location.find(L"://") == location.npos) {
    const std::string base = object.substr(0, object.find('?'));
    return base.substr(0, base.rfind('/') + 1) + RequestTarget(location);
  }
  // Split as the address of the upload was, so that "[::1]" names the same server in both.
  ServerAddress address;
  if (Err_Failed(Net_ParseServerAddress(location, &address))) return std::nullopt;
  const bool secure = target_.kind == WrlServerKind::kHttps;
  const uint16_t port = address.port != 0 ? address.port : secure ? kHttpsPort : kHttpPort;
  WString host;
  if (!Str_EqualsNoCase(WStringView(address.scheme), secure ? L"https" : L"http") ||
      address.has_login || Err_Failed(Net_HostToAscii(address.host, &host)) ||
      !Str_EqualsNoCase(WStringView(host), WStringView(target_.host)) || port != target_.port) {
    return std::nullopt;
  }
  const WString path = address.rest.substr(0, address.rest.find('#'));
  return RequestTarget(path.empty() ? L"/" : path);
}

// Field names go in UTF-8, as file names do.
std::vector<CHttpUploader::Part> CHttpUploader::MakeParts(const std::string& boundary,
                                                          std::span<COutgoingFile> contents) const {
  const std::string delimiter = "\r\n--" + boundary;
  constexpr char kDisposition[] = "\r\nContent-Disposition: form-data; name=";
  const uint64_t largest = std::ranges::max_element(contents, {}, &COutgoingFile::Size)->Size();

  std::vector<Part> parts;
  parts.push_back(
      {"--" + boundary + kDisposition + "\"MAX_FILE_SIZE\"\r\n\r\n" + std::to_string(largest)});
  for (const CFormField& field : form_fields_) {
    parts.push_back({delimiter + kDisposition + Net_Quote(Str_ToUtf8(Str_AnsiToWide(field.name))) +
                     "\r\n\r\n" + field.value});
  }
  for (size_t i = 0; i < files_.size(); ++i) {
    const CUploadFile& file = files_[i];
    const std::string field =
        file.field_name.empty() ? Str_FormatA("userfile%d", i + 1) : file.field_name;
    parts.push_back({delimiter + kDisposition + Net_Quote(field) +
                         "; filename=" + Net_Quote(Str_ToUtf8(file.remote_name)) +
                         "\r\nContent-Type: application/octet-stream\r\n\r\n",
                     &contents[i]});
  }
  parts.push_back({delimiter + "--\r\n"});
  return parts;
}

ErrCode CHttpUploader::PostBody(std::span<const Part> parts, uint64_t /*body_length*/) {
  uint64_t units = parts.size();
  for (const Part& part : parts) {
    if (part.content) units += part.content->CountUnits(kBytesPerUnit);
  }
  progress_.Begin(units);
  const CScopeExit end_progress([&] { progress_.End(); });
  for (const Part& part : parts) {
    // Asked before the write: once the last byte has gone, there is nothing left to cancel.
    RETURN_IF_FAILED(progress_.Advance());
    RETURN_IF_FAILED(connection_->Send(part.text));
    if (!part.content) continue;
    RETURN_IF_FAILED(part.content->ForEachBlock(kBlockSize, [&](ByteSpan block) {
      RETURN_IF_FAILED(connection_->Send(
          std::string_view(reinterpret_cast<const char*>(block.data()), block.size())));
      return progress_.Advance((block.size() + kBytesPerUnit - 1) / kBytesPerUnit);
    }));
  }
  return kOk;
}
