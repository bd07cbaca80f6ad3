#pragma once

#include <chrono>
#include <string>

#include "base/error.h"

struct addrinfo;

// A blocking TCP connection on which every wait has a time limit.
class CTcpSocket {
 public:
  explicit CTcpSocket(std::chrono::milliseconds timeout) : timeout_(timeout) {}
  CTcpSocket(const CTcpSocket&) = delete;
  CTcpSocket& operator=(const CTcpSocket&) = delete;
  ~CTcpSocket();

  // Tries each address of the host in turn.
  ErrCode Connect(const std::string& host, uint16_t port);
  ErrCode Send(std::string_view data);
  // Appends at least one byte. A connection that the peer has closed is a failure.
  ErrCode Recv(std::string* data);

 private:
  static constexpr uintptr_t kNoSocket = ~uintptr_t{0};
  enum class Direction { kRead, kWrite };

  ErrCode ConnectTo(const addrinfo& address);
  ErrCode WaitUntilReady(Direction direction) const;
  void CloseSocket();

  std::chrono::milliseconds timeout_;
  uintptr_t socket_ = kNoSocket;
  bool winsock_started_ = false;
};
