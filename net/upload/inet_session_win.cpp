#include "net/upload/inet_session.h"

#include <algorithm>

#include "base/text/format.h"
#include "base/text/path.h"
#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "net/mime/encodings.h"

ErrCode CInetSession::AddFile(std::string_view field_name, WStringView local_path,
                              WStringView remote_name) {
  if (remote_name.empty()) remote_name = Path_FileName(local_path);
  if (local_path.empty() || Net_HasControlCharacter(field_name) ||
      Net_HasControlCharacter(remote_name)) {
    return kErrNetInvalidArgument;
  }
  Enqueue({std::string(field_name), WString(local_path), WString(remote_name)});
  return kOk;
}

ErrCode CInetSession::SetRequestHeaderA(std::string_view name, std::string_view value) {
  return SetRequestHeader(name, Str_AnsiToWide(value));
}

ErrCode CInetSession::SetFormFieldA(std::string_view name, std::string_view value) {
  return SetFormField(name, Str_AnsiToWide(value));
}

ErrCode CInetSession::AddFileA(std::string_view field_name, std::string_view local_path,
                               std::string_view remote_name) {
  return AddFile(field_name, Str_AnsiToWide(local_path), Str_AnsiToWide(remote_name));
}

ErrCode CInetSession::Commit(uint32_t flags) {
  report_ = {.host = target_.host, .port = target_.port};
  if (files_.empty()) return kErrNetNoFiles;
  std::vector<COutgoingFile> contents(files_.size());
  for (size_t i = 0; i < files_.size(); ++i) {
    const ErrCode opened = contents[i].Open(files_[i].local_path);
    if (Err_Failed(opened)) {
      report_.file_failed = true;
      report_.failed_file = i;
      return opened;
    }
  }
  RETURN_IF_FAILED(Prepare());
  return Deliver(contents, flags);
}

ErrCode CInetSession::Deliver(std::span<COutgoingFile> contents, uint32_t flags) {
  const CScopedInternetHandle internet = Open();
  if (!internet) return Err_LastSystemError();
  report_.step = WrlUploadStep::kConnection;
  const CScopedInternetHandle connection = Connect(internet.Get(), flags);
  if (!connection) {
    // An FTP server says why it would not let the account in.
    const ErrCode failed = Err_LastSystemError();
    if (failed == Err_FromSystem(ERROR_INTERNET_LOGIN_FAILURE))
      report_.step = WrlUploadStep::kLogin;
    const ServerReply reply = LastServerReply();
    if (target_.kind == WrlServerKind::kFtp && reply.IsRefusal())
      report_.server_reply = reply.ToText();
    return failed;
  }
  SetTimeouts(connection.Get());
  return Transfer(connection.Get(), contents);
}

ErrCode CInetSession::WriteAll(HINTERNET file, ByteSpan data) {
  while (!data.empty()) {
    DWORD written = 0;
    if (!InternetWriteFile(file, data.data(), data.size(), &written)) return Err_LastSystemError();
    if (written == 0) return Err_FromSystem(ERROR_INTERNET_CONNECTION_ABORTED);
    data = data.subspan(written);
  }
  return kOk;
}

ServerReply CInetSession::LastServerReply() {
  constexpr DWORD kMaxReplySize = 16 * 1024;
  std::string text(kMaxReplySize, '\0');
  DWORD error = 0;
  DWORD length = kMaxReplySize;
  if (!InternetGetLastResponseInfoA(&error, text.data(), &length)) return {};
  text.resize(std::min(length, kMaxReplySize));
  text += '\n';
  ServerReply last;
  while (auto reply = Net_TakeReply(&text)) last = std::move(*reply);
  return last;
}

std::optional<WString> CInetSession::ServerForm(const WString& text, bool utf8_server) {
  const std::string wire = utf8_server ? Str_ToUtf8(text) : Str_WideToAnsi(text);
  if (!utf8_server && Str_AnsiToWide(wire) != text) return std::nullopt;
  WString passed = Str_AnsiToWide(wire);
  if (Str_WideToAnsi(passed) != wire) return std::nullopt;
  return passed;
}

// A login goes in UTF-8 to a server that says that it takes UTF-8, and in the code page to any
// other; one that the code page cannot hold would arrive as question marks, so it goes nowhere.
ErrCode CInetSession::ChooseLogin(bool utf8_server) {
  const auto choose = [&](const WString& typed, WrlLoginPart part, WString* passed) {
    std::optional<WString> form = ServerForm(typed, utf8_server);
    if (!form) {
      report_.login_refused = part;
      return kErrNetLoginNotSendable;
    }
    *passed = std::move(*form);
    return kOk;
  };
  RETURN_IF_FAILED(choose(target_.user, WrlLoginPart::kUser, &login_user_));
  return choose(target_.password, WrlLoginPart::kPassword, &login_password_);
}

CScopedInternetHandle CInetSession::Open() const {
  const WString proxy = Str_Format(L"%s:%d", Str_AnsiToWide(Str_FromBuffer(target_.proxy.server)),
                                   target_.proxy.port);
  CScopedInternetHandle internet(
      InternetOpenW(L"Wirrel30", static_cast<DWORD>(target_.access),
                    target_.access == WrlAccessType::kProxy ? proxy.c_str() : nullptr, nullptr, 0));
  if (internet) SetTimeouts(internet.Get());
  return internet;
}

// The connection, each answer and each block sent have a limit of their own. Not every kind of
// handle passes the limits on to those made from it, so each gets them.
void CInetSession::SetTimeouts(HINTERNET handle) const {
  for (const DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT,
                             INTERNET_OPTION_RECEIVE_TIMEOUT, INTERNET_OPTION_DATA_SEND_TIMEOUT,
                             INTERNET_OPTION_DATA_RECEIVE_TIMEOUT}) {
    DWORD limit = timeout_ms_;
    InternetSetOptionW(handle, option, &limit, sizeof(limit));
  }
}

CScopedInternetHandle CInetSession::Connect(HINTERNET internet, uint32_t flags) const {
  const bool ftp = target_.kind == WrlServerKind::kFtp;
  // Without a user, WinInet logs in to an FTP server anonymously. A web server gets its login only
  // once it has asked, in the form its challenge names.
  const bool anonymous = !ftp || login_user_.empty();
  const bool passive = ftp && (flags & kWrlCommitPassiveFtp);
  return CScopedInternetHandle(InternetConnectW(
      internet, target_.host.c_str(), target_.port, anonymous ? nullptr : login_user_.c_str(),
      !ftp || (anonymous && login_password_.empty()) ? nullptr : login_password_.c_str(),
      ftp ? INTERNET_SERVICE_FTP : INTERNET_SERVICE_HTTP,
      INTERNET_FLAG_KEEP_CONNECTION | (passive ? INTERNET_FLAG_PASSIVE : 0), 0));
}
