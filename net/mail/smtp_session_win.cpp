#include "net/mail/smtp_session.h"

#include <algorithm>

#include "base/text/string_util.h"
#include "net/mime/encodings.h"
#include "net/wrl_errors.h"

namespace {

constexpr int kReady = 220;
constexpr int kLoggedIn = 235;
constexpr int kDone = 250;
constexpr int kWillForward = 251;
constexpr int kChallenge = 334;
constexpr int kStartInput = 354;

constexpr size_t kMaxReplySize = 64 * 1024;
constexpr std::string_view kHello = "EHLO friend";

}  // namespace

CSmtpSession::~CSmtpSession() {
  // Whatever becomes of the farewell, the message's fate is settled.
  if (server_awaits_command_) Err_Guard(ErrFacilityId::kNetwork, [&] { return Exchange("QUIT"); });
}

ErrCode CSmtpSession::Open(const std::string& host, uint16_t port) {
  RETURN_IF_FAILED(connection_.Connect(host, port));
  RETURN_IF_FAILED(ReadReply());
  RETURN_IF_FAILED(Net_CheckSmtpReply(reply_, kReady));
  return Greet();
}

ErrCode CSmtpSession::StartTls(const std::string& host) {
  RETURN_IF_FAILED(Exchange("STARTTLS"));
  if (reply_.code != kReady) return reply_.IsRefusal() ? kErrNetTlsRefused : kErrNetUnknownResponse;
  // Anyone on the way could have added what came before the handshake.
  input_.clear();
  server_awaits_command_ = false;
  RETURN_IF_FAILED(connection_.StartTls(host));
  return Greet();
}

// The reply lists the extensions, one a line, each a keyword and its parameters.
ErrCode CSmtpSession::Greet() {
  RETURN_IF_FAILED(Exchange(kHello, kDone));
  const auto is_tls = [](std::string_view line) {
    return Str_EqualsNoCase(line.substr(0, line.find(' ')), "STARTTLS");
  };
  // The first line greets; the final one may name an extension too.
  offers_tls_ = std::ranges::any_of(reply_.earlier_lines, is_tls) || is_tls(reply_.text);
  return kOk;
}

// Servers differ in the order and the wording of their two prompts.
ErrCode CSmtpSession::Login(std::string_view user, std::string_view password) {
  const auto prompt_is = [&](std::string_view prompt) {
    return Str_EqualsNoCase(Net_Base64Decode(reply_.text), prompt);
  };
  const auto answer = [&](std::string_view text) {
    std::string encoded;
    Net_Base64Encode(AsBytes(text), &encoded);
    return Exchange(encoded);
  };
  RETURN_IF_FAILED(Exchange("AUTH LOGIN", kChallenge));
  RETURN_IF_FAILED(answer(prompt_is("Password:") ? password : user));
  if (reply_.code == kChallenge) RETURN_IF_FAILED(answer(prompt_is("Username:") ? user : password));
  return Net_CheckSmtpReply(reply_, kLoggedIn);
}

ErrCode CSmtpSession::SetSender(const std::string& address) {
  return Exchange("MAIL FROM: <" + address + ">", kDone);
}

ErrCode CSmtpSession::AddRecipient(const std::string& address, bool* accepted) {
  RETURN_IF_FAILED(Exchange("RCPT TO: <" + address + ">"));
  *accepted = reply_.code == kDone || reply_.code == kWillForward;
  return *accepted || reply_.IsRefusal() ? kOk : kErrNetUnknownResponse;
}

ErrCode CSmtpSession::BeginData() {
  RETURN_IF_FAILED(Exchange("DATA", kStartInput));
  server_awaits_command_ = false;
  return kOk;
}

ErrCode CSmtpSession::EndData() { return Exchange("\r\n.", kDone); }

ErrCode CSmtpSession::ReadReply() {
  std::optional<ServerReply> reply;
  while (!(reply = Net_TakeReply(&input_))) {
    if (input_.size() > kMaxReplySize) return kErrNetUnknownResponse;
    RETURN_IF_FAILED(connection_.Recv(&input_));
  }
  reply_ = std::move(*reply);
  server_awaits_command_ = true;
  return kOk;
}

ErrCode CSmtpSession::Exchange(std::string_view command) {
  server_awaits_command_ = false;
  reply_ = {};
  RETURN_IF_FAILED(connection_.Send(std::string(command) + "\r\n"));
  return ReadReply();
}

ErrCode CSmtpSession::Exchange(std::string_view command, int expected_code) {
  RETURN_IF_FAILED(Exchange(command));
  return Net_CheckSmtpReply(reply_, expected_code);
}
