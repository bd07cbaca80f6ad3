#pragma once

#include "net/server_reply.h"
#include "net/socket/socket_conn.h"

// The client's side of an SMTP dialogue. Ending it inside the data makes the server discard the
// message.
class CSmtpSession {
 public:
  explicit CSmtpSession(std::chrono::milliseconds timeout)
      : connection_(timeout), timeout_(timeout) {}
  ~CSmtpSession();

  // Connects and takes the server's greeting; with `implicit_tls`, inside TLS from the first byte.
  ErrCode Open(const std::string& host, uint16_t port, bool implicit_tls);
  // Greets the server in turn, which then names its extensions.
  ErrCode Greet();
  // Whether the server's last greeting offered STARTTLS.
  bool OffersTls() const { return offers_tls_; }
  bool IsSecure() const { return secure_; }
  ErrCode StartTls(const std::string& host);
  // By CRAM-MD5, PLAIN or LOGIN, whichever the server offers, CRAM-MD5 first outside TLS; nothing
  // goes to a server that offers none of them (kErrNetNoLoginOffered). The texts are in UTF-8.
  ErrCode Login(std::string_view user, std::string_view password);
  // As "CRAM-MD5, XOAUTH2"; empty when the server offers no login.
  std::string OfferedLogins() const;

  ErrCode SetSender(const std::string& address);
  // A refusal is no failure of the dialogue.
  ErrCode AddRecipient(const std::string& address, bool* accepted);

  ErrCode BeginData();
  // The caller doubles dots at the start of a line.
  ErrCode SendData(std::string_view text) { return connection_.Send(text); }
  // Succeeds when the server has taken the message.
  ErrCode EndData();

  // The reply to the last command, or the greeting; none when the command or its reply did not
  // get through.
  const ServerReply& LastReply() const { return reply_; }

 private:
  ErrCode LoginPlain(std::string_view user, std::string_view password);
  ErrCode LoginByPrompts(std::string_view user, std::string_view password);
  ErrCode LoginByProof(std::string_view user, std::string_view password);
  ErrCode ReadReply();
  ErrCode Exchange(std::string_view command);
  ErrCode Exchange(std::string_view command, int expected_code);

  CSocketConn connection_;
  // Of each reply as a whole.
  std::chrono::milliseconds timeout_;
  std::string input_;
  ServerReply reply_;
  bool server_awaits_command_ = false;
  bool offers_tls_ = false;
  bool secure_ = false;
  // The mechanisms of the AUTH extension, as the server named them.
  std::vector<std::string> logins_;
};
