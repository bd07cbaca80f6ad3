#include "net/upload/http_connection.h"

#include "base/scope_exit.h"
#include "base/text/format.h"
#include "net/wrl_errors.h"

std::string Http_HostAndPort(const std::string& host, uint16_t port) {
  const bool literal = host.find(':') != std::string::npos;
  return (literal ? "[" + host + "]" : host) + Str_FormatA(":%u", port);
}

ErrCode CHttpConnection::Open(const HttpRoute& route, const std::string& proxy_login,
                              HttpAnswer* tunnel_answer) {
  connection_ = std::make_unique<CSocketConn>(timeout_);
  reader_.DropUnread();
  keep_open_ = true;
  const bool by_proxy = !route.proxy_host.empty();
  RETURN_IF_FAILED(by_proxy ? connection_->Connect(route.proxy_host, route.proxy_port)
                            : connection_->Connect(route.host, route.port));
  if (by_proxy && route.secure) {
    // Nothing meant for the server goes until the proxy has opened the tunnel.
    const std::string target = Http_HostAndPort(route.host, route.port);
    RETURN_IF_FAILED(connection_->Send("CONNECT " + target + " HTTP/1.1\r\nHost: " + target +
                                       "\r\n" + proxy_login + "\r\n"));
    // An answer cut short or left unfinished in time says nothing of the tunnel.
    if (const ErrCode read = ReadAnswer(tunnel_answer, /*body_expected=*/false); Err_Failed(read)) {
      *tunnel_answer = {};
      return read;
    }
    if (tunnel_answer->status / 100 != 2) {
      Close();
      return kErrNetRefused;
    }
    // Anyone on the way could have added what came before the handshake.
    reader_.DropUnread();
  }
  if (route.secure) RETURN_IF_FAILED(connection_->StartTls(route.host));
  return kOk;
}

ErrCode CHttpConnection::ReadAnswer(HttpAnswer* answer, bool body_expected) {
  connection_->SetDeadline(std::chrono::steady_clock::now() + timeout_);
  const CScopeExit clear([&] {
    if (connection_) connection_->ClearDeadline();
  });
  return reader_.Read(answer, body_expected, &keep_open_);
}
