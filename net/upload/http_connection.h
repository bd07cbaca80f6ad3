#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "base/error.h"
#include "net/socket/socket_conn.h"

// An answer of a web server or a proxy, less its body.
struct HttpAnswer {
  int status = 0;
  std::string reason;
  std::vector<std::pair<std::string, std::string>> headers;

  // The values of the header lines of that name, in their order.
  std::vector<std::string> Values(std::string_view name) const;
  std::string Value(std::string_view name) const;
  // As the server wrote it, less the protocol.
  std::string StatusLine() const;
};

// Where the requests go: to the web server itself, or to a proxy that passes them on, and for a
// secure server through a tunnel that the proxy opens.
struct HttpRoute {
  std::string host;  // without brackets
  uint16_t port = 0;
  bool secure = false;
  std::string proxy_host;  // empty for none
  uint16_t proxy_port = 0;
};

// A connection that carries requests one after the other. Each answer, its body included, has
// the time limit as a whole, however slowly it comes.
class CHttpConnection {
 public:
  explicit CHttpConnection(std::chrono::milliseconds timeout) : timeout_(timeout) {}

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
  ErrCode ReadHead(HttpAnswer* answer, int* minor_version);
  ErrCode ReadBody(const HttpAnswer& answer, bool close_delimited);
  ErrCode ReadChunks();
  ErrCode ReadLine(std::string* line);
  ErrCode Skip(uint64_t count);

  std::chrono::milliseconds timeout_;
  std::unique_ptr<CSocketConn> connection_;
  std::string input_;
  bool keep_open_ = false;
};
