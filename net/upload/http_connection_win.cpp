#include "net/upload/http_connection.h"

#include <algorithm>

#include "base/scope_exit.h"
#include "base/text/format.h"
#include "base/text/string_util.h"
#include "net/wrl_errors.h"

namespace {

constexpr size_t kMaxHeadSize = 64 * 1024;
constexpr int kSwitchingProtocols = 101;
constexpr int kNoContent = 204;
constexpr int kNotModified = 304;

std::string HostAndPort(const std::string& host, uint16_t port) {
  const bool literal = host.find(':') != std::string::npos;
  return (literal ? "[" + host + "]" : host) + Str_FormatA(":%u", port);
}

bool ListsToken(std::string_view value, std::string_view token) {
  for (size_t start = 0; start <= value.size();) {
    const size_t end = std::min(value.find(',', start), value.size());
    if (Str_EqualsNoCase(Str_Trim(value.substr(start, end - start)), token)) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

std::vector<std::string> HttpAnswer::Values(std::string_view name) const {
  std::vector<std::string> values;
  for (const auto& [key, value] : headers) {
    if (Str_EqualsNoCase(key, name)) values.push_back(value);
  }
  return values;
}

std::string HttpAnswer::Value(std::string_view name) const {
  const std::vector<std::string> values = Values(name);
  return values.empty() ? std::string() : values.front();
}

std::string HttpAnswer::StatusLine() const {
  return std::string(Str_Trim(Str_FormatA("%d %s", status, reason)));
}

ErrCode CHttpConnection::Open(const HttpRoute& route, const std::string& proxy_login,
                              HttpAnswer* tunnel_answer) {
  connection_ = std::make_unique<CSocketConn>(timeout_);
  input_.clear();
  keep_open_ = true;
  const bool by_proxy = !route.proxy_host.empty();
  RETURN_IF_FAILED(by_proxy ? connection_->Connect(route.proxy_host, route.proxy_port)
                            : connection_->Connect(route.host, route.port));
  if (by_proxy && route.secure) {
    // Nothing meant for the server goes until the proxy has opened the tunnel.
    const std::string target = HostAndPort(route.host, route.port);
    RETURN_IF_FAILED(connection_->Send("CONNECT " + target + " HTTP/1.1\r\nHost: " + target +
                                       "\r\n" + proxy_login + "\r\n"));
    RETURN_IF_FAILED(ReadAnswer(tunnel_answer, /*body_expected=*/false));
    if (tunnel_answer->status / 100 != 2) {
      Close();
      return kErrNetRefused;
    }
    input_.clear();
  }
  if (route.secure) RETURN_IF_FAILED(connection_->StartTls(route.host));
  return kOk;
}

ErrCode CHttpConnection::ReadAnswer(HttpAnswer* answer, bool body_expected) {
  connection_->SetDeadline(std::chrono::steady_clock::now() + timeout_);
  const CScopeExit clear([&] {
    if (connection_) connection_->ClearDeadline();
  });
  int minor_version = 1;
  do {
    *answer = {};
    RETURN_IF_FAILED(ReadHead(answer, &minor_version));
  } while (answer->status / 100 == 1 && answer->status != kSwitchingProtocols);

  const std::string connection = answer->Value("Connection");
  keep_open_ =
      minor_version >= 1 ? !ListsToken(connection, "close") : ListsToken(connection, "keep-alive");
  // The answer to a tunnel that was opened has no body; one that was refused may have one.
  if (!body_expected && answer->status / 100 == 2) return kOk;
  const bool framed = answer->status == kNoContent || answer->status == kNotModified ||
                      !answer->Value("Transfer-Encoding").empty() ||
                      !answer->Value("Content-Length").empty();
  if (!framed) keep_open_ = false;
  const ErrCode read = ReadBody(*answer, !framed);
  if (Err_Failed(read)) keep_open_ = false;
  // A body that ends with the connection ends well, unless the time ran out first.
  return framed || read == kErrNetTimedOut ? read : kOk;
}

ErrCode CHttpConnection::ReadHead(HttpAnswer* answer, int* minor_version) {
  std::string line;
  RETURN_IF_FAILED(ReadLine(&line));
  // "HTTP/1.1 200 OK"; anything else is no answer in HTTP.
  if (!line.starts_with("HTTP/1.") || line.size() < 12 || line[8] != ' ' ||
      !std::ranges::all_of(line.substr(9, 3), Str_IsDigit)) {
    return kErrNetUnknownResponse;
  }
  *minor_version = Str_IsDigit(line[7]) ? line[7] - '0' : 0;
  answer->status = Str_ToInt(line.substr(9, 3));
  answer->reason = Str_Trim(std::string_view(line).substr(12));
  for (size_t total = line.size();;) {
    RETURN_IF_FAILED(ReadLine(&line));
    if (line.empty()) return kOk;
    total += line.size();
    if (total > kMaxHeadSize) return kErrNetUnknownResponse;
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    if ((line[0] == ' ' || line[0] == '\t') && !answer->headers.empty()) {
      answer->headers.back().second += " " + std::string(Str_Trim(line));
      continue;
    }
    answer->headers.emplace_back(Str_Trim(std::string_view(line).substr(0, colon)),
                                 Str_Trim(std::string_view(line).substr(colon + 1)));
  }
}

ErrCode CHttpConnection::ReadLine(std::string* line) {
  for (;;) {
    const size_t end = input_.find('\n');
    if (end != std::string::npos) {
      line->assign(input_, 0, end);
      if (!line->empty() && line->back() == '\r') line->pop_back();
      input_.erase(0, end + 1);
      return kOk;
    }
    if (input_.size() > kMaxHeadSize) return kErrNetUnknownResponse;
    RETURN_IF_FAILED(connection_->Recv(&input_));
  }
}

ErrCode CHttpConnection::ReadBody(const HttpAnswer& answer, bool close_delimited) {
  if (answer.status == kNoContent || answer.status == kNotModified) return kOk;
  if (ListsToken(answer.Value("Transfer-Encoding"), "chunked")) return ReadChunks();
  if (close_delimited) {
    for (;;) {
      input_.clear();
      RETURN_IF_FAILED(connection_->Recv(&input_));
    }
  }
  const std::string length = answer.Value("Content-Length");
  if (length.empty() || !std::ranges::all_of(length, Str_IsDigit) || length.size() > 15) {
    return kErrNetUnknownResponse;
  }
  return Skip(std::stoull(length));
}

ErrCode CHttpConnection::ReadChunks() {
  std::string line;
  for (;;) {
    RETURN_IF_FAILED(ReadLine(&line));
    const std::string_view size_text = Str_Trim(std::string_view(line).substr(0, line.find(';')));
    if (size_text.empty() || size_text.size() > 15 ||
        size_text.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos) {
      return kErrNetUnknownResponse;
    }
    const uint64_t size = std::stoull(std::string(size_text), nullptr, 16);
    if (size == 0) break;
    RETURN_IF_FAILED(Skip(size));
    RETURN_IF_FAILED(ReadLine(&line));
  }
  // The trailer, up to its empty line.
  do {
    RETURN_IF_FAILED(ReadLine(&line));
  } while (!line.empty());
  return kOk;
}

ErrCode CHttpConnection::Skip(uint64_t count) {
  while (input_.size() < count) {
    count -= input_.size();
    input_.clear();
    RETURN_IF_FAILED(connection_->Recv(&input_));
  }
  input_.erase(0, count);
  return kOk;
}
