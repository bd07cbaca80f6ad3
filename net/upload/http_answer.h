#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/error.h"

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

// Reads the answers of a connection, from the bytes that `more` appends, at least one at a time,
// until it fails: for a peer that closed the connection, kErrNetConnectionClosed.
class CHttpAnswerReader {
 public:
  using Source = std::function<ErrCode(std::string*)>;
  explicit CHttpAnswerReader(Source more) : more_(std::move(more)) {}

  // Reads the final answer, past any interim 1xx answers, and its body, which is read to its end
  // and dropped; a tunnel that was opened has none. `keep_open` tells whether the connection can
  // carry another request.
  ErrCode Read(HttpAnswer* answer, bool body_expected, bool* keep_open);
  // Drops what was read beyond the last answer, which no one may add before a TLS handshake.
  void DropUnread() { input_.clear(); }

 private:
  ErrCode ReadHead(HttpAnswer* answer, int* minor_version);
  ErrCode ReadBody(const HttpAnswer& answer, bool close_delimited);
  ErrCode ReadChunks();
  ErrCode ReadLine(std::string* line);
  ErrCode Skip(uint64_t count);

  Source more_;
  std::string input_;
};
