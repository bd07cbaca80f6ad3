#include "net/mail/smtp_session.h"

#include <algorithm>

#include "base/crypto/md5.h"
#include "base/scope_exit.h"
#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "net/hidden_login.h"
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
constexpr int kNotRecognised = 500;
constexpr int kNotImplemented = 502;

bool Names(const std::vector<std::string>& logins, std::string_view name) {
  return std::ranges::any_of(
      logins, [&](const std::string& login) { return Str_EqualsNoCase(login, name); });
}

}  // namespace

CSmtpSession::~CSmtpSession() {
  // Whatever becomes of the farewell, the message's fate is settled.
  if (server_awaits_command_) Err_Guard(ErrFacilityId::kNetwork, [&] { return Exchange("QUIT"); });
}

ErrCode CSmtpSession::Open(const std::string& host, uint16_t port, bool implicit_tls) {
  RETURN_IF_FAILED(connection_.Connect(host, port));
  if (implicit_tls) {
    RETURN_IF_FAILED(connection_.StartTls(host));
    secure_ = true;
  }
  RETURN_IF_FAILED(ReadReply());
  return Net_CheckSmtpReply(reply_, kReady);
}

ErrCode CSmtpSession::StartTls(const std::string& host) {
  RETURN_IF_FAILED(Exchange("STARTTLS"));
  if (reply_.code != kReady) return reply_.IsRefusal() ? kErrNetTlsRefused : kErrNetUnknownResponse;
  // Anyone on the way could have added what came before the handshake.
  input_.clear();
  server_awaits_command_ = false;
  RETURN_IF_FAILED(connection_.StartTls(host));
  secure_ = true;
  return Greet();
}

// The reply lists the extensions, one a line, each a keyword and its parameters. A server that
// knows no EHLO is greeted with HELO, as RFC 5321 has the client do. The client names itself by
// its address, which is always a valid greeting, where a machine's name may not be one that the
// world knows.
ErrCode CSmtpSession::Greet() {
  const std::string name = connection_.LocalAddressLiteral();
  RETURN_IF_FAILED(Exchange("EHLO " + name));
  offers_tls_ = false;
  logins_.clear();
  if (reply_.code == kNotRecognised || reply_.code == kNotImplemented)
    return Exchange("HELO " + name, kDone);
  RETURN_IF_FAILED(Net_CheckSmtpReply(reply_, kDone));
  // The first line greets; the final one may name an extension too.
  std::vector<std::string_view> lines(reply_.earlier_lines.begin(), reply_.earlier_lines.end());
  lines.push_back(reply_.text);
  for (const std::string_view line : lines) {
    std::vector<std::string> words;
    for (size_t start = 0, end; start < line.size(); start = end + 1) {
      end = std::min(line.find_first_of(" =", start), line.size());
      if (end > start) words.emplace_back(line.substr(start, end - start));
    }
    if (words.empty()) continue;
    if (Str_EqualsNoCase(words[0], "STARTTLS")) offers_tls_ = true;
    // Servers that also list their logins as "AUTH=LOGIN PLAIN", for clients of old, may list
    // fewer there: each line adds to the others.
    if (!Str_EqualsNoCase(words[0], "AUTH")) continue;
    for (auto word = words.begin() + 1; word != words.end(); ++word) {
      if (!Names(logins_, *word)) logins_.push_back(*word);
    }
  }
  return kOk;
}

// PLAIN and LOGIN carry the password as it is, so outside TLS they go only to a server that offers
// no CRAM-MD5, which proves the password without sending it.
ErrCode CSmtpSession::Login(std::string_view user, std::string_view password) {
  const bool proof = Names(logins_, "CRAM-MD5");
  if (proof && !secure_) return LoginByProof(user, password);
  if (Names(logins_, "PLAIN")) return LoginPlain(user, password);
  if (Names(logins_, "LOGIN")) return LoginByPrompts(user, password);
  if (proof) return LoginByProof(user, password);
  return kErrNetNoLoginOffered;
}

std::string CSmtpSession::OfferedLogins() const {
  std::string list;
  for (const std::string& name : logins_) list += (list.empty() ? "" : ", ") + name;
  return Net_Printable(list);
}

// RFC 4616: no authorisation identity, then the user and the password, each after a NUL, in
// UTF-8.
ErrCode CSmtpSession::LoginPlain(std::string_view user, std::string_view password) {
  std::string encoded;
  const std::string credentials =
      std::string(1, '\0') + std::string(user) + '\0' + std::string(password);
  Net_Base64Encode(AsBytes(credentials), &encoded);
  return Exchange("AUTH PLAIN " + encoded, kLoggedIn);
}

// Servers differ in the order and the wording of their two prompts. LOGIN names no encoding: a
// text goes in the code page where that holds it, as servers of that code page read it.
ErrCode CSmtpSession::LoginByPrompts(std::string_view user, std::string_view password) {
  const auto prompt_is = [&](std::string_view prompt) {
    return Str_EqualsNoCase(Net_Base64Decode(reply_.text), prompt);
  };
  const auto answer = [&](std::string_view utf8) {
    const WString wide = Str_Utf8ToUtf16(utf8);
    const std::string code_page = Str_WideToAnsi(wide);
    const std::string text = Str_AnsiToWide(code_page) == wide ? code_page : std::string(utf8);
    std::string encoded;
    Net_Base64Encode(AsBytes(text), &encoded);
    return Exchange(encoded);
  };
  RETURN_IF_FAILED(Exchange("AUTH LOGIN", kChallenge));
  RETURN_IF_FAILED(answer(prompt_is("Password:") ? password : user));
  if (reply_.code == kChallenge) RETURN_IF_FAILED(answer(prompt_is("Username:") ? user : password));
  return Net_CheckSmtpReply(reply_, kLoggedIn);
}

// RFC 2195: the user and the HMAC-MD5 of the server's challenge keyed with the password, in small
// hexadecimal letters; both texts in UTF-8, as for PLAIN.
ErrCode CSmtpSession::LoginByProof(std::string_view user, std::string_view password) {
  RETURN_IF_FAILED(Exchange("AUTH CRAM-MD5", kChallenge));
  const std::string challenge = Net_Base64Decode(reply_.text);
  const Md5Digest proof = Crypt_HmacMd5(AsBytes(password), AsBytes(challenge));
  std::string encoded;
  Net_Base64Encode(AsBytes(std::string(user) + " " + Str_ToLower(Str_ToHex(proof))), &encoded);
  return Exchange(encoded, kLoggedIn);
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

// The time limit holds for the reply as a whole, however its lines come.
ErrCode CSmtpSession::ReadReply() {
  connection_.SetDeadline(std::chrono::steady_clock::now() + timeout_);
  const CScopeExit clear([&] { connection_.ClearDeadline(); });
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
