#pragma once

#include <optional>

#include "base/types.h"
#include "base/win/windows.h"
#include "net/socket/tcp_socket.h"

#define SECURITY_WIN32
#include <schannel.h>
#include <security.h>

// TLS over a connected socket, through Schannel with the system's default protocols. Failures of
// the security package and of the certificate check are their own status values.
class CTlsChannel {
 public:
  CTlsChannel(CTcpSocket* socket, WString host) : socket_(socket), host_(std::move(host)) {}
  CTlsChannel(const CTlsChannel&) = delete;
  CTlsChannel& operator=(const CTlsChannel&) = delete;
  ~CTlsChannel();

  ErrCode Open();
  ErrCode Send(std::string_view data);
  ErrCode Recv(std::string* data);

 private:
  ErrCode AcquireCredentials(const CERT_CONTEXT* client_certificate);
  void FindClientCert();
  ErrCode Handshake();
  SECURITY_STATUS HandshakeStep(bool with_input);
  ErrCode VerifyServer();
  ErrCode DecryptRecord(std::string* data);
  void KeepUnreadInput(std::span<const SecBuffer> buffers);
  void SendCloseNotice();

  CTcpSocket* socket_;
  WString host_;
  std::optional<CredHandle> credentials_;
  std::optional<CtxtHandle> context_;
  SecPkgContext_StreamSizes sizes_ = {};
  std::string input_;  // received, not yet decrypted
  std::string record_;
  // From a verified handshake until the first failure.
  bool usable_ = false;
};
