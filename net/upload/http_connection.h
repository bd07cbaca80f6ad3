#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "base/error.h"
#include "net/socket/socket_conn.h"
#include "net/upload/http_answer.h"

// Where the requests go: to the web server itself, or to a proxy that passes them on, and for a
// secure server through a tunnel that the proxy opens.
struct HttpRoute {
  std::string host;  // without brackets
  uint16_t port = 0;
  bool secure = false;
  std::string proxy_host;  // empty for none
  uint16_t proxy_port = 0;
};

// "host:port", with an IPv6 address in brackets, as a tunnel is asked for.
std::string Http_HostAndPort(const std::string& host, uint16_t port);

// A connection that carries requests one after the other. Each answer, its body included, has
// the time limit as a whole, however slowly it comes.
class CHttpConnection {
 public:
  explicit CHttpConnection(std::chrono::milliseconds timeout)
      : timeout_(timeout),
        reader_([this](std::string* input) { return connection_->Recv(input); }) {}

  // Through a proxy to a secure server, the tunnel is asked for with `proxy_login` (a
  // "Proxy-Authorization" line, or empty); `tunnel_answer` gets the proxy's answer to it.
  ErrCode Open(const HttpRoute& route, const std::string& proxy_login, HttpAnswer* tunnel_answer);
  // Whether the connection can carry the next request; one that the server closed cannot.
  bool IsUsable() const { return connection_ && keep_open_ && connection_->IsQuiet(); }
  void Close() { connection_.reset(); }

  ErrCode Send(std::string_view data) { return connection_->Send(data); }
  // Reads the final answer to the request sent, past any interim 1xx answers, and its body.
  ErrCode ReadAnswer(HttpAnswer* answer, bool body_expected = true);

 private:
  std::chrono::milliseconds timeout_;
  std::unique_ptr<CSocketConn> connection_;
  CHttpAnswerReader reader_;
  bool keep_open_ = false;
};
