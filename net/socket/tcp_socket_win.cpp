#include "net/socket/tcp_socket.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>

#include "base/win/scoped_handle.h"
#include "net/server_address.h"
#include "net/wrl_errors.h"

namespace {

constexpr size_t kBlockSize = 64 * 1024;

ErrCode LastSocketError() { return Err_FromSystem(WSAGetLastError()); }

// The socket itself never blocks: the waiting is left to select, which takes a time limit.
bool WouldBlock() { return WSAGetLastError() == WSAEWOULDBLOCK; }

}  // namespace

CTcpSocket::~CTcpSocket() {
  CloseSocket();
  if (winsock_started_) WSACleanup();
}

ErrCode CTcpSocket::StartWinsock() {
  if (winsock_started_) return kOk;
  WSADATA data;
  if (const int error = WSAStartup(MAKEWORD(2, 2), &data)) return Err_FromSystem(error);
  winsock_started_ = true;
  return kOk;
}

ErrCode CTcpSocket::Connect(const std::string& host, uint16_t port) {
  RETURN_IF_FAILED(StartWinsock());
  const addrinfo hints = {.ai_family = AF_UNSPEC, .ai_socktype = SOCK_STREAM};
  addrinfo* first = nullptr;
  const std::string name = Net_ResolverHost(host);
  if (const int error = getaddrinfo(name.c_str(), std::to_string(port).c_str(), &hints, &first)) {
    return Err_FromSystem(error);
  }
  const CScopedResource<addrinfo*, freeaddrinfo> addresses(first);
  // The time limit holds for the connection as a whole, however many addresses the host has.
  const bool own_deadline = !deadline_;
  if (own_deadline) deadline_ = std::chrono::steady_clock::now() + timeout_;
  ErrCode result = Err_FromSystem(WSAHOST_NOT_FOUND);
  for (const addrinfo* address = first; address && Err_Failed(result); address = address->ai_next) {
    result = ConnectTo(*address);
  }
  if (own_deadline) deadline_.reset();
  return result;
}

ErrCode CTcpSocket::ConnectTo(const addrinfo& address) {
  CloseSocket();
  socket_ = socket(address.ai_family, address.ai_socktype, address.ai_protocol);
  u_long non_blocking = 1;
  if (socket_ == INVALID_SOCKET || ioctlsocket(socket_, FIONBIO, &non_blocking) != 0) {
    return LastSocketError();
  }
  if (connect(socket_, address.ai_addr, address.ai_addrlen) == 0) return kOk;
  return WouldBlock() ? WaitUntilReady(Direction::kWrite) : LastSocketError();
}

ErrCode CTcpSocket::Send(std::string_view data) {
  while (!data.empty()) {
    const int sent = send(socket_, data.data(), std::min(data.size(), kBlockSize), 0);
    if (sent == SOCKET_ERROR) {
      RETURN_IF_FAILED(WouldBlock() ? WaitUntilReady(Direction::kWrite) : LastSocketError());
    } else {
      data.remove_prefix(sent);
    }
  }
  return kOk;
}

ErrCode CTcpSocket::Recv(std::string* data) {
  if (deadline_ && std::chrono::steady_clock::now() >= *deadline_) {
    return Err_FromSystem(WSAETIMEDOUT);
  }
  char block[kBlockSize];
  int received;
  while ((received = recv(socket_, block, sizeof(block), 0)) == SOCKET_ERROR) {
    RETURN_IF_FAILED(WouldBlock() ? WaitUntilReady(Direction::kRead) : LastSocketError());
  }
  if (received == 0) return Err_FromSystem(WSAECONNRESET);
  data->append(block, received);
  return kOk;
}

ErrCode CTcpSocket::WaitUntilReady(Direction direction) const {
  fd_set ready = {.fd_count = 1, .fd_array = {socket_}};
  fd_set failed = ready;  // where Windows reports a failed connect
  std::chrono::milliseconds wait = timeout_;
  if (deadline_) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        *deadline_ - std::chrono::steady_clock::now());
    wait = std::clamp(left, std::chrono::milliseconds(0), wait);
  }
  timeval limit = {static_cast<long>(wait.count() / 1000),
                   static_cast<long>(wait.count() % 1000 * 1000)};
  const int count = direction == Direction::kRead ? select(0, &ready, nullptr, nullptr, &limit)
                                                  : select(0, nullptr, &ready, &failed, &limit);
  if (count == SOCKET_ERROR) return LastSocketError();
  if (count == 0) return Err_FromSystem(WSAETIMEDOUT);
  if (direction == Direction::kRead || failed.fd_count == 0) return kOk;
  int error = 0;
  int size = sizeof(error);
  getsockopt(socket_, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size);
  return Err_FromSystem(error != 0 ? error : WSAECONNABORTED);
}

void CTcpSocket::CloseSocket() {
  if (socket_ != kNoSocket) closesocket(std::exchange(socket_, kNoSocket));
}

namespace {

using AddressOf = int(WSAAPI*)(SOCKET, sockaddr*, int*);

std::string NumericAddress(uintptr_t socket, AddressOf address_of, uint16_t* port = nullptr) {
  sockaddr_storage address = {};
  int size = sizeof(address);
  char text[INET6_ADDRSTRLEN] = {};
  if (address_of(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0) return {};
  const bool v6 = address.ss_family == AF_INET6;
  const auto* v4_address = reinterpret_cast<const sockaddr_in*>(&address);
  const auto* v6_address = reinterpret_cast<const sockaddr_in6*>(&address);
  if (port) *port = ntohs(v6 ? v6_address->sin6_port : v4_address->sin_port);
  const void* bytes = v6 ? static_cast<const void*>(&v6_address->sin6_addr) : &v4_address->sin_addr;
  if (!inet_ntop(address.ss_family, bytes, text, sizeof(text))) return {};
  return text;
}

}  // namespace

std::string CTcpSocket::LocalAddress() const { return NumericAddress(socket_, getsockname); }

std::string CTcpSocket::PeerAddress() const { return NumericAddress(socket_, getpeername); }

uint16_t CTcpSocket::LocalPort() const {
  uint16_t port = 0;
  NumericAddress(socket_, getsockname, &port);
  return port;
}

bool CTcpSocket::IsIPv6() const { return LocalAddress().find(':') != std::string::npos; }

std::string CTcpSocket::LocalAddressLiteral() const {
  const std::string address = LocalAddress();
  if (address.empty()) return {};
  return (IsIPv6() ? "[IPv6:" : "[") + address + "]";
}

ErrCode CTcpSocket::Listen(const std::string& address) {
  RETURN_IF_FAILED(StartWinsock());
  const addrinfo hints = {.ai_flags = AI_NUMERICHOST | AI_PASSIVE, .ai_socktype = SOCK_STREAM};
  addrinfo* first = nullptr;
  if (const int error = getaddrinfo(address.c_str(), "0", &hints, &first)) {
    return Err_FromSystem(error);
  }
  const CScopedResource<addrinfo*, freeaddrinfo> addresses(first);
  CloseSocket();
  socket_ = socket(first->ai_family, first->ai_socktype, first->ai_protocol);
  u_long non_blocking = 1;
  if (socket_ == INVALID_SOCKET || ioctlsocket(socket_, FIONBIO, &non_blocking) != 0 ||
      bind(socket_, first->ai_addr, first->ai_addrlen) != 0 || listen(socket_, 1) != 0) {
    return LastSocketError();
  }
  return kOk;
}

ErrCode CTcpSocket::Accept(const std::string& peer, std::string* other) {
  RETURN_IF_FAILED(WaitUntilReady(Direction::kRead));
  const SOCKET accepted = accept(socket_, nullptr, nullptr);
  if (accepted == INVALID_SOCKET) return LastSocketError();
  CloseSocket();
  socket_ = accepted;
  if (const std::string from = PeerAddress(); from != peer) {
    CloseSocket();
    *other = from;
    return kErrNetDataFromOtherHost;
  }
  u_long non_blocking = 1;
  return ioctlsocket(socket_, FIONBIO, &non_blocking) == 0 ? kOk : LastSocketError();
}

void CTcpSocket::Close() {
  if (socket_ != kNoSocket) shutdown(socket_, SD_SEND);
  CloseSocket();
}

bool CTcpSocket::IsQuiet() const {
  if (socket_ == kNoSocket) return false;
  fd_set readable = {.fd_count = 1, .fd_array = {socket_}};
  timeval now = {};
  return select(0, &readable, nullptr, nullptr, &now) == 0;
}
