#pragma once

#include <memory>

#include "net/socket/tcp_socket.h"

class CTlsChannel;

// A connection that starts in the clear and can be switched to TLS.
class CSocketConn {
 public:
  explicit CSocketConn(std::chrono::milliseconds timeout);
  ~CSocketConn();

  ErrCode Connect(const std::string& host, uint16_t port) { return socket_.Connect(host, port); }
  // Fails unless the server shows a trusted certificate for `host`. Nothing may be sent then.
  ErrCode StartTls(const std::string& host);

  ErrCode Send(std::string_view data);
  // Appends at least one byte. A connection that the peer has closed is a failure.
  ErrCode Recv(std::string* data);
  void SetDeadline(std::chrono::steady_clock::time_point deadline) {
    socket_.SetDeadline(deadline);
  }
  void ClearDeadline() { socket_.ClearDeadline(); }
  std::string LocalAddressLiteral() const { return socket_.LocalAddressLiteral(); }
  bool IsQuiet() const { return socket_.IsQuiet(); }

 private:
  CTcpSocket socket_;
  std::unique_ptr<CTlsChannel> tls_;
};
