#pragma once

#include <chrono>
#include <optional>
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

  // Tries each address of the host in turn, all within the one time limit. An IPv6 address may be
  // written in brackets.
  ErrCode Connect(const std::string& host, uint16_t port);
  ErrCode Send(std::string_view data);
  // Appends at least one byte. A connection that the peer has closed is a failure.
  ErrCode Recv(std::string* data);
  // Until it is cleared, no wait lasts beyond `deadline`, so that a peer that sends a byte now and
  // then cannot keep a step going.
  void SetDeadline(std::chrono::steady_clock::time_point deadline) { deadline_ = deadline; }
  void ClearDeadline() { deadline_.reset(); }
  // This end's address as a mail server takes it in a greeting: "[192.0.2.1]", "[IPv6:::1]".
  std::string LocalAddressLiteral() const;

  // The numeric addresses of the two ends, as "192.0.2.1" or "::1", and this end's port.
  std::string LocalAddress() const;
  std::string PeerAddress() const;
  uint16_t LocalPort() const;
  bool IsIPv6() const;
  // Listens on a port of the system's choice at `address`, of this machine.
  ErrCode Listen(const std::string& address);
  // Takes the first connection to the port that it listens on, within the time limit, and from
  // then on is that connection. One from another address than `peer` is closed unread, and fails
  // with kErrNetDataFromOtherHost and that address in `other`: whoever connects first would
  // otherwise get what was meant for the peer.
  ErrCode Accept(const std::string& peer, std::string* other);
  // Sends what is left and tells the peer that nothing more follows.
  void Close();
  // Whether the connection is open with nothing to read: a kept connection that its peer closed,
  // or wrote into unasked, is no use for the next request.
  bool IsQuiet() const;

 private:
  static constexpr uintptr_t kNoSocket = ~uintptr_t{0};
  enum class Direction { kRead, kWrite };

  ErrCode StartWinsock();
  ErrCode ConnectTo(const addrinfo& address);
  ErrCode WaitUntilReady(Direction direction) const;
  void CloseSocket();

  std::chrono::milliseconds timeout_;
  std::optional<std::chrono::steady_clock::time_point> deadline_;
  uintptr_t socket_ = kNoSocket;
  bool winsock_started_ = false;
};
