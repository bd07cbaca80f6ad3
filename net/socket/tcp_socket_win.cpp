#include "net/socket/tcp_socket.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>

#include "base/win/scoped_handle.h"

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

ErrCode CTcpSocket::Connect(const std::string& host, uint16_t port) {
  if (!winsock_started_) {
    WSADATA data;
    if (const int error = WSAStartup(MAKEWORD(2, 2), &data)) return Err_FromSystem(error);
    winsock_started_ = true;
  }
  const addrinfo hints = {.ai_family = AF_UNSPEC, .ai_socktype = SOCK_STREAM};
  addrinfo* first = nullptr;
  if (const int error = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &first)) {
    return Err_FromSystem(error);
  }
  const CScopedResource<addrinfo*, freeaddrinfo> addresses(first);
  ErrCode result = Err_FromSystem(WSAHOST_NOT_FOUND);
  for (const addrinfo* address = first; address && Err_Failed(result); address = address->ai_next) {
    result = ConnectTo(*address);
  }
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

std::string CTcpSocket::LocalAddressLiteral() const {
  sockaddr_storage address = {};
  int size = sizeof(address);
  char text[INET6_ADDRSTRLEN] = {};
  if (getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) != 0) return {};
  const bool v6 = address.ss_family == AF_INET6;
  const void* bytes =
      v6 ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(&address)->sin6_addr)
         : &reinterpret_cast<const sockaddr_in*>(&address)->sin_addr;
  if (!inet_ntop(address.ss_family, bytes, text, sizeof(text))) return {};
  return std::string(v6 ? "[IPv6:" : "[") + text + "]";
}
