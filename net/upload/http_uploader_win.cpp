#include "net/upload/http_uploader.h"

#include <algorithm>

#include "base/scope_exit.h"
#include "base/text/format.h"
#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "net/host_name.h"
#include "net/mime/encodings.h"
#include "net/mime/identifiers.h"

namespace {

constexpr DWORD kRequestFlags = INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_KEEP_CONNECTION |
                                INTERNET_FLAG_NO_AUTO_REDIRECT | INTERNET_FLAG_NO_UI |
                                INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_FORMS_SUBMIT;
constexpr size_t kBytesPerUnit = 4096;
// Challenge-response logins make WinInet ask for the body again.
constexpr int kMaxAttempts = 3;
constexpr ErrCode kErrSendAgain = Err_FromSystem(ERROR_INTERNET_FORCE_RETRY);
constexpr DWORD kNoStatus = 0;
constexpr DWORD kPermanentRedirect = 308;

ErrCode SetField(std::vector<CFormField>* fields, std::string_view name, WStringView value) {
  if (name.empty() || Net_HasControlCharacter(name)) return kErrNetInvalidArgument;
  auto field = std::ranges::find(*fields, name, &CFormField::name);
  if (field == fields->end()) field = fields->insert(field, {std::string(name)});
  field->value = Str_WideToAnsi(value);
  return kOk;
}

DWORD GetStatus(HINTERNET request) {
  DWORD status = kNoStatus;
  DWORD size = sizeof(status);
  HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr);
  return status;
}

std::string QueryText(HINTERNET request, DWORD query) {
  char text[1024] = {};
  DWORD size = sizeof(text) - 1;
  if (!HttpQueryInfoA(request, query, text, &size, nullptr)) size = 0;
  return std::string(Str_Trim(std::string_view(text, std::min<DWORD>(size, sizeof(text) - 1))));
}

// As the server wrote it, less the protocol.
std::string StatusLine(HINTERNET request, DWORD status) {
  return std::string(
      Str_Trim(Str_FormatA("%u %s", status, QueryText(request, HTTP_QUERY_STATUS_TEXT))));
}

// The internet functions take an answer without a status line, or none at all before the server
// closed, as a bare "HTTP/1.0 200 OK" of their own, which alone carries no header line.
bool IsHttpAnswer(HINTERNET request) {
  const std::string headers = QueryText(request, HTTP_QUERY_RAW_HEADERS_CRLF);
  return headers.find('\n') != headers.npos;
}

// The made-up answer stands as well for silence until the time limit ran out, which only the
// clock tells.
ErrCode CheckHttpAnswer(HINTERNET request, uint64_t started, uint32_t timeout_ms) {
  if (IsHttpAnswer(request)) return kOk;
  return GetTickCount64() - started >= timeout_ms ? kErrNetInternetTimedOut
                                                  : kErrNetUnknownResponse;
}

bool IsRedirect(DWORD status) {
  return status >= HTTP_STATUS_AMBIGUOUS && status < HTTP_STATUS_BAD_REQUEST;
}

// Of an answer that does not deliver the form.
ErrCode FromStatus(DWORD status) {
  if (status < HTTP_STATUS_OK) return kErrNetUnknownResponse;
  if (status == HTTP_STATUS_DENIED) return kErrNetServerAuth;
  if (status == HTTP_STATUS_PROXY_AUTH_REQ) return kErrNetProxyAuth;
  return kErrNetRefused;
}

// The answer is read to its end, so that the connection can carry the next request.
// A server that let the time limit run out may be reported as one that broke off the connection;
// only the clock tells them apart.
ErrCode LastErrorSince(uint64_t started, uint32_t timeout_ms) {
  const ErrCode error = Err_LastSystemError();
  const bool broken_off = error == Err_FromSystem(ERROR_INTERNET_CONNECTION_ABORTED) ||
                          error == Err_FromSystem(ERROR_INTERNET_CONNECTION_RESET);
  return broken_off && GetTickCount64() - started >= timeout_ms ? kErrNetInternetTimedOut : error;
}

ErrCode SendEmptyRequest(HINTERNET request, uint32_t timeout_ms, DWORD* status) {
  constexpr int kMaxBlocks = 256;
  const uint64_t started = GetTickCount64();
  if (!HttpSendRequestW(request, nullptr, 0, nullptr, 0))
    return LastErrorSince(started, timeout_ms);
  RETURN_IF_FAILED(CheckHttpAnswer(request, started, timeout_ms));
  *status = GetStatus(request);
  char block[4096];
  DWORD count = 1;
  for (int i = 0; i < kMaxBlocks && count != 0; ++i) {
    if (!InternetReadFile(request, block, sizeof(block), &count)) break;
  }
  return kOk;
}

// A request line carries ASCII alone: the rest of the address goes as its UTF-8 bytes in percent
// form, as servers decode it.
WString RequestTarget(WStringView text) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  WString target;
  for (const char letter : Str_ToUtf8(text)) {
    const auto byte = static_cast<unsigned char>(letter);
    if (byte > ' ' && byte < 0x7F) {
      target += static_cast<WChar>(byte);
    } else {
      target +=
          {WChar{'%'}, static_cast<WChar>(kHex[byte >> 4]), static_cast<WChar>(kHex[byte & 15])};
    }
  }
  return target;
}

void SetTextOption(HINTERNET connection, DWORD option, WString text) {
  if (!text.empty()) InternetSetOptionW(connection, option, text.data(), text.size() + 1);
}

// The schemes of a WWW-Authenticate value, which may hold several challenges: each begins with
// its scheme's name, where the parameters that follow a name are "name=value" pairs.
std::vector<std::string> SchemesOf(std::string_view value) {
  std::vector<std::string> schemes;
  bool quoted = false;
  size_t start = 0;
  for (size_t i = 0; i <= value.size(); ++i) {
    if (i < value.size() && value[i] == '"') quoted = !quoted;
    if (i < value.size() && (quoted || value[i] != ',')) continue;
    const std::string_view item = Str_Trim(value.substr(start, i - start));
    start = i + 1;
    const size_t end = item.find_first_of(" =");
    if (item.empty() || (end != item.npos && item[end] == '=')) continue;
    schemes.emplace_back(item.substr(0, end));
  }
  return schemes;
}

struct Challenges {
  bool basic = false;
  // RFC 7617: a server that takes a login in UTF-8 says so with the parameter charset="UTF-8" of
  // its Basic challenge. Without it, the login goes in the code page.
  bool basic_utf8 = false;
  std::string schemes;  // as "Basic, Digest"
};

Challenges ReadChallenges(HINTERNET request) {
  Challenges found;
  for (DWORD index = 0;;) {
    char text[2048];
    DWORD size = sizeof(text) - 1;
    if (!HttpQueryInfoA(request, HTTP_QUERY_WWW_AUTHENTICATE, text, &size, &index)) return found;
    const std::string_view value(text, std::min<DWORD>(size, sizeof(text) - 1));
    for (const std::string& scheme : SchemesOf(value)) {
      if (Str_EqualsNoCase(scheme, "Basic")) {
        found.basic = true;
        found.basic_utf8 |=
            Str_FindNoCase(Str_AnsiToWide(value), L"charset=\"UTF-8\"") != WString::npos ||
            Str_FindNoCase(Str_AnsiToWide(value), L"charset=UTF-8") != WString::npos;
      }
      if (Str_FindNoCase(Str_AnsiToWide(found.schemes), Str_AnsiToWide(scheme)) == WString::npos)
        found.schemes += (found.schemes.empty() ? "" : ", ") + scheme;
    }
  }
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

ErrCode CHttpUploader::Transfer(HINTERNET connection, std::span<COutgoingFile> contents) {
  const std::string boundary = Net_MakeBoundary();
  const std::vector<Part> parts = MakeParts(boundary, contents);
  uint64_t length = 0;
  for (const Part& part : parts) {
    length += part.text.size() + (part.content ? part.content->Size() : 0);
  }
  if (length > MAXDWORD) return Err_FromSystem(ERROR_FILE_TOO_LARGE);

  WString object = RequestTarget((target_.path.empty() ? L"/" : target_.path) + target_.query);
  CScopedInternetHandle request = OpenRequest(connection, object);
  if (!request) return Err_LastSystemError();
  RETURN_IF_FAILED(Authenticate(connection, request.Get()));

  const std::string headers = MakeHeaders(boundary, length);
  // A form that was moved goes once more, to the same server by the same scheme: there alone
  // does its login belong.
  for (int redirects = 0;; ++redirects) {
    if (!HttpAddRequestHeadersA(request.Get(), headers.c_str(), headers.size(),
                                HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE)) {
      return Err_LastSystemError();
    }
    ErrCode result = kErrSendAgain;
    for (int attempt = 0; attempt < kMaxAttempts && result == kErrSendAgain; ++attempt) {
      result = PostBody(request.Get(), parts, length);
    }
    if (Err_Failed(result)) {
      report_.file_failed = !Err_IsCancelled(result);
      return result;
    }
    const DWORD status = GetStatus(request.Get());
    report_.step = WrlUploadStep::kAnswer;
    if (status >= HTTP_STATUS_OK && status < HTTP_STATUS_AMBIGUOUS) {
      report_.files_taken = files_.size();
      return kOk;
    }
    const std::string location = QueryText(request.Get(), HTTP_QUERY_LOCATION);
    const bool moved = status == HTTP_STATUS_REDIRECT_KEEP_VERB || status == kPermanentRedirect;
    std::optional<WString> moved_to = ObjectOnThisServer(object, Str_AnsiToWide(location));
    if (moved && moved_to && redirects == 0) {
      object = *moved_to;
      request = OpenRequest(connection, object);
      if (!request) return Err_LastSystemError();
      continue;
    }
    report_.file_failed = true;
    report_.server_reply = StatusLine(request.Get(), status);
    if (IsRedirect(status) && !location.empty()) report_.server_reply += ", to " + location;
    return FromStatus(status);
  }
}

CScopedInternetHandle CHttpUploader::OpenRequest(HINTERNET connection,
                                                 const WString& object) const {
  const DWORD secure = target_.kind == WrlServerKind::kHttps ? INTERNET_FLAG_SECURE : 0;
  CScopedInternetHandle request(HttpOpenRequestW(connection, L"POST", object.c_str(), nullptr,
                                                 nullptr, nullptr, kRequestFlags | secure, 0));
  if (request) SetTimeouts(request.Get());
  if (request && !authorization_.empty() &&
      !HttpAddRequestHeadersA(request.Get(), authorization_.c_str(), authorization_.size(),
                              HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE)) {
    return {};
  }
  return request;
}

// The request target that `location` names when it is on the server and scheme of the upload.
std::optional<WString> CHttpUploader::ObjectOnThisServer(const WString& object,
                                                         const WString& location) const {
  if (location.empty() || Net_HasControlCharacter(location)) return std::nullopt;
  if (location.starts_with(L"//")) return std::nullopt;
  if (location.starts_with(L"/")) return RequestTarget(location);
  if (location.find(L"://") == location.npos) {
    const WString base = object.substr(0, object.find('?'));
    return RequestTarget(base.substr(0, base.rfind('/') + 1) + location);
  }
  URL_COMPONENTSW parts = {.dwStructSize = sizeof(parts),
                           .dwHostNameLength = 1,
                           .dwUrlPathLength = 1,
                           .dwExtraInfoLength = 1};
  if (!InternetCrackUrlW(location.c_str(), 0, 0, &parts)) return std::nullopt;
  const bool secure = target_.kind == WrlServerKind::kHttps;
  WString host;
  if (parts.nScheme != (secure ? INTERNET_SCHEME_HTTPS : INTERNET_SCHEME_HTTP) ||
      Err_Failed(Net_HostToAscii(WString(parts.lpszHostName, parts.dwHostNameLength), &host)) ||
      !Str_EqualsNoCase(WStringView(host), WStringView(target_.host)) ||
      parts.nPort != target_.port) {
    return std::nullopt;
  }
  WString path(parts.lpszUrlPath ? parts.lpszUrlPath : L"", parts.dwUrlPathLength);
  if (parts.lpszExtraInfo) path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  return RequestTarget(path.empty() ? L"/" : path);
}

std::vector<CHttpUploader::Part> CHttpUploader::MakeParts(const std::string& boundary,
                                                          std::span<COutgoingFile> contents) const {
  const std::string delimiter = "\r\n--" + boundary;
  constexpr char kDisposition[] = "\r\nContent-Disposition: form-data; name=";
  const uint64_t largest = std::ranges::max_element(contents, {}, &COutgoingFile::Size)->Size();

  std::vector<Part> parts;
  parts.push_back(
      {"--" + boundary + kDisposition + "\"MAX_FILE_SIZE\"\r\n\r\n" + std::to_string(largest)});
  for (const CFormField& field : form_fields_) {
    parts.push_back({delimiter + kDisposition + Net_Quote(field.name) + "\r\n\r\n" + field.value});
  }
  for (size_t i = 0; i < files_.size(); ++i) {
    const CUploadFile& file = files_[i];
    const std::string field = file.field_name.empty() ? Str_FormatA("userfile%d", i + 1)
                                                      : Str_ToUtf8(Str_AnsiToWide(file.field_name));
    parts.push_back({delimiter + kDisposition + Net_Quote(field) +
                         "; filename=" + Net_Quote(Str_ToUtf8(file.remote_name)) +
                         "\r\nContent-Type: application/octet-stream\r\n\r\n",
                     &contents[i]});
  }
  parts.push_back({delimiter + "--\r\n"});
  return parts;
}

std::string CHttpUploader::MakeHeaders(const std::string& boundary, uint64_t body_length) const {
  std::string headers = Str_FormatA(
      "Accept-Language: uk\r\nAccept-Encoding: gzip, deflate\r\n"
      "Content-Type: multipart/form-data; boundary=%s\r\nContent-Length: %llu\r\n",
      Net_Quote(boundary), body_length);
  for (const CFormField& header : request_headers_) {
    if (!header.value.empty()) headers += header.name + ": " + header.value + "\r\n";
  }
  return headers;
}

// The login waits for the server's challenge, which says how it is to go.
ErrCode CHttpUploader::Prepare() { return kOk; }

// Fails for refused credentials, a login that cannot go, or a server that cannot be reached or
// does not answer: a server may well dislike an empty form, and any other trouble shows in the
// real request.
ErrCode CHttpUploader::Authenticate(HINTERNET connection, HINTERNET request) {
  bool proxy_login_given = false;
  bool server_login_given = false;
  for (;;) {
    DWORD status = kNoStatus;
    report_.step = WrlUploadStep::kRequest;
    RETURN_IF_FAILED(SendEmptyRequest(request, timeout_ms_, &status));
    report_.step = WrlUploadStep::kLogin;
    if (status == HTTP_STATUS_PROXY_AUTH_REQ) {
      if (std::exchange(proxy_login_given, true)) return RefuseLogin(request, status);
      SetTextOption(connection, INTERNET_OPTION_PROXY_USERNAME,
                    Str_AnsiToWide(Str_FromBuffer(target_.proxy.user)));
      SetTextOption(connection, INTERNET_OPTION_PROXY_PASSWORD,
                    Str_AnsiToWide(Str_FromBuffer(target_.proxy.password)));
    } else if (status == HTTP_STATUS_DENIED) {
      if (std::exchange(server_login_given, true) || target_.user.empty())
        return RefuseLogin(request, status);
      RETURN_IF_FAILED(GiveServerLogin(connection, request));
    } else {
      return kOk;
    }
  }
}

ErrCode CHttpUploader::RefuseLogin(HINTERNET request, DWORD status) {
  report_.server_reply = StatusLine(request, status);
  if (status == HTTP_STATUS_DENIED) report_.offered_logins = ReadChallenges(request).schemes;
  return FromStatus(status);
}

// A Basic login is written here, in UTF-8 or the code page as the challenge says, and goes with
// every request that follows; the internet functions would write it in an encoding of their own.
// They answer other schemes themselves, from the code page. A login that cannot go as it was typed
// goes nowhere.
ErrCode CHttpUploader::GiveServerLogin(HINTERNET connection, HINTERNET request) {
  const Challenges challenges = ReadChallenges(request);
  const bool utf8 = challenges.basic_utf8;
  if (!utf8) RETURN_IF_FAILED(ChooseLogin(/*utf8_server=*/false));
  if (!challenges.basic) {
    SetTextOption(connection, INTERNET_OPTION_USERNAME, login_user_);
    SetTextOption(connection, INTERNET_OPTION_PASSWORD, login_password_);
    return kOk;
  }
  const WString login = target_.user + L":" + target_.password;
  authorization_ = "Authorization: Basic ";
  Net_Base64Encode(AsBytes(utf8 ? Str_ToUtf8(login) : Str_WideToAnsi(login)), &authorization_);
  authorization_ += "\r\n";
  if (!HttpAddRequestHeadersA(request, authorization_.c_str(), authorization_.size(),
                              HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE)) {
    return Err_LastSystemError();
  }
  return kOk;
}

ErrCode CHttpUploader::PostBody(HINTERNET request, std::span<const Part> parts,
                                uint32_t body_length) {
  uint64_t units = parts.size();
  for (const Part& part : parts) {
    if (part.content) units += part.content->CountUnits(kBytesPerUnit);
  }
  progress_.Begin(units);
  const CScopeExit end_progress([&] { progress_.End(); });

  INTERNET_BUFFERSW body = {.dwStructSize = sizeof(body), .dwBufferTotal = body_length};
  report_.step = WrlUploadStep::kFile;
  if (!HttpSendRequestExW(request, &body, nullptr, 0, 0)) return Err_LastSystemError();
  for (const Part& part : parts) {
    // Asked before the write: once the last byte has gone, there is nothing left to cancel.
    RETURN_IF_FAILED(progress_.Advance());
    RETURN_IF_FAILED(WriteAll(request, AsBytes(part.text)));
    if (!part.content) continue;
    RETURN_IF_FAILED(part.content->ForEachBlock(kBlockSize, [&](ByteSpan block) {
      RETURN_IF_FAILED(WriteAll(request, block));
      return progress_.Advance((block.size() + kBytesPerUnit - 1) / kBytesPerUnit);
    }));
  }
  report_.step = WrlUploadStep::kAnswer;
  const uint64_t started = GetTickCount64();
  if (!HttpEndRequestW(request, nullptr, 0, 0)) return LastErrorSince(started, timeout_ms_);
  return CheckHttpAnswer(request, started, timeout_ms_);
}
