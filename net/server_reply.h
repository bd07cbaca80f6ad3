#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

// The final line of an SMTP or FTP reply.
struct ServerReply {
  int code = 0;
  std::string text;
  // The texts of the continuation lines before it, such as the extensions of an EHLO reply.
  std::vector<std::string> earlier_lines;

  bool IsRefusal() const { return code >= 400 && code < 600; }
  // As the server wrote its final line; empty for no reply.
  std::string ToText() const {
    return code == 0 ? std::string() : std::to_string(code) + ' ' + text;
  }
};

// Takes the first reply, with its continuation lines, off the front of `input`. Gives nothing,
// and leaves `input` alone, while the final line has not arrived in full.
std::optional<ServerReply> Net_TakeReply(std::string* input);

// The result of an SMTP step that had to be answered with `expected`.
ErrCode Net_CheckSmtpReply(const ServerReply& reply, int expected);
