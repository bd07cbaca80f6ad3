#include "net/socket/socket_conn.h"

#include "base/text/unicode.h"
#include "net/socket/tls_channel.h"

CSocketConn::CSocketConn(std::chrono::milliseconds timeout) : socket_(timeout) {}

CSocketConn::~CSocketConn() = default;

ErrCode CSocketConn::StartTls(const std::string& host) {
  tls_ = std::make_unique<CTlsChannel>(&socket_, Str_AnsiToWide(host));
  return tls_->Open();
}

ErrCode CSocketConn::Send(std::string_view data) {
  return tls_ ? tls_->Send(data) : socket_.Send(data);
}

ErrCode CSocketConn::Recv(std::string* data) {
  return tls_ ? tls_->Recv(data) : socket_.Recv(data);
}
