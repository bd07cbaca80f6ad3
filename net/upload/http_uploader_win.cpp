#include "net/upload/http_uploader.h"

#include <algorithm>

#include "base/scope_exit.h"
#include "base/text/format.h"
#include "base/text/string_util.h"
#include "base/text/unicode.h"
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

// As the server wrote it, less the protocol.
std::string StatusLine(HINTERNET request, DWORD status) {
  char text[256] = {};
  DWORD size = sizeof(text) - 1;
  if (!HttpQueryInfoA(request, HTTP_QUERY_STATUS_TEXT, text, &size, nullptr)) size = 0;
  return Str_FormatA("%u %s", status, std::string_view(text, size));
}

ErrCode FromStatus(DWORD status) {
  if (status < HTTP_STATUS_OK) return kErrNetUnknownResponse;
  if (status == HTTP_STATUS_DENIED) return kErrNetServerAuth;
  if (status == HTTP_STATUS_PROXY_AUTH_REQ) return kErrNetProxyAuth;
  return status < HTTP_STATUS_BAD_REQUEST ? kOk : kErrNetRefused;
}

// The answer is read to its end, so that the connection can carry the next request.
DWORD SendEmptyRequest(HINTERNET request) {
  constexpr int kMaxBlocks = 256;
  const bool answered = HttpSendRequestW(request, nullptr, 0, nullptr, 0);
  const DWORD status = GetStatus(request);
  char block[4096];
  DWORD count = answered;
  for (int i = 0; i < kMaxBlocks && count != 0; ++i) {
    if (!InternetReadFile(request, block, sizeof(block), &count)) break;
  }
  return status;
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

enum class Challenge { kNone, kBasic, kBasicUtf8, kOther };

// RFC 7617: a server that takes a login in UTF-8 says so with the parameter charset="UTF-8" of
// its Basic challenge. Without it, the login goes in the code page.
Challenge ReadChallenge(HINTERNET request) {
  Challenge found = Challenge::kNone;
  for (DWORD index = 0;;) {
    wchar_t text[1024];
    DWORD size = sizeof(text) - sizeof(wchar_t);
    if (!HttpQueryInfoW(request, HTTP_QUERY_WWW_AUTHENTICATE, text, &size, &index)) return found;
    const WStringView challenge(text, size / sizeof(wchar_t));
    if (!Str_StartsWithNoCase(challenge, L"Basic")) {
      if (found == Challenge::kNone) found = Challenge::kOther;
    } else if (Str_FindNoCase(challenge, L"charset=\"UTF-8\"") != challenge.npos ||
               Str_FindNoCase(challenge, L"charset=UTF-8") != challenge.npos) {
      return Challenge::kBasicUtf8;
    } else {
      found = Challenge::kBasic;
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

  const WString object =
      RequestTarget((target_.path.empty() ? L"/" : target_.path) + target_.query);
  const DWORD secure = target_.kind == WrlServerKind::kHttps ? INTERNET_FLAG_SECURE : 0;
  // One handle for all requests, since it keeps the login that was negotiated.
  const CScopedInternetHandle request(HttpOpenRequestW(
      connection, L"POST", object.c_str(), nullptr, nullptr, nullptr, kRequestFlags | secure, 0));
  if (!request) return Err_LastSystemError();
  RETURN_IF_FAILED(Authenticate(connection, request.Get()));

  const std::string headers = MakeHeaders(boundary, length);
  if (!HttpAddRequestHeadersA(request.Get(), headers.c_str(), headers.size(),
                              HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE)) {
    return Err_LastSystemError();
  }
  ErrCode result = kErrSendAgain;
  for (int attempt = 0; attempt < kMaxAttempts && result == kErrSendAgain; ++attempt) {
    result = PostBody(request.Get(), parts, length);
  }
  if (Err_Succeeded(result)) report_.files_taken = files_.size();
  return result;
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

// Fails only for refused credentials, or a login that cannot go: a server may well dislike an
// empty form, and any other trouble shows in the real request.
ErrCode CHttpUploader::Authenticate(HINTERNET connection, HINTERNET request) {
  bool proxy_login_given = false;
  bool server_login_given = false;
  for (;;) {
    const DWORD status = SendEmptyRequest(request);
    if (status == HTTP_STATUS_PROXY_AUTH_REQ) {
      if (std::exchange(proxy_login_given, true)) return kErrNetProxyAuth;
      SetTextOption(connection, INTERNET_OPTION_PROXY_USERNAME,
                    Str_AnsiToWide(Str_FromBuffer(target_.proxy.user)));
      SetTextOption(connection, INTERNET_OPTION_PROXY_PASSWORD,
                    Str_AnsiToWide(Str_FromBuffer(target_.proxy.password)));
    } else if (status == HTTP_STATUS_DENIED || (!server_login_given && !target_.user.empty())) {
      if (std::exchange(server_login_given, true)) return kErrNetServerAuth;
      RETURN_IF_FAILED(GiveServerLogin(connection, request, status));
    } else {
      return kOk;
    }
  }
}

// A Basic login is written here, in UTF-8 or the code page as the challenge says; the internet
// functions would write it in an encoding of their own. They answer other schemes themselves, from
// the code page. A login that cannot go as it was typed goes nowhere.
ErrCode CHttpUploader::GiveServerLogin(HINTERNET connection, HINTERNET request, DWORD status) {
  const Challenge challenge =
      status == HTTP_STATUS_DENIED ? ReadChallenge(request) : Challenge::kNone;
  const bool utf8 = challenge == Challenge::kBasicUtf8;
  if (!utf8) RETURN_IF_FAILED(ChooseLogin(/*utf8_server=*/false));
  if (challenge == Challenge::kOther) {
    SetTextOption(connection, INTERNET_OPTION_USERNAME, login_user_);
    SetTextOption(connection, INTERNET_OPTION_PASSWORD, login_password_);
    return kOk;
  }
  const WString login = target_.user + L":" + target_.password;
  std::string header = "Authorization: Basic ";
  Net_Base64Encode(AsBytes(utf8 ? Str_ToUtf8(login) : Str_WideToAnsi(login)), &header);
  header += "\r\n";
  if (!HttpAddRequestHeadersA(request, header.c_str(), header.size(),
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
  if (!HttpEndRequestW(request, nullptr, 0, 0)) return Err_LastSystemError();
  const DWORD status = GetStatus(request);
  const ErrCode result = FromStatus(status);
  // The form went whole, and the server said no to it.
  if (result == kErrNetRefused) {
    report_.file_failed = true;
    report_.server_reply = Str_Trim(StatusLine(request, status));
  }
  return result;
}
