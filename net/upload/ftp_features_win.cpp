#include "net/upload/ftp_features.h"

#include <algorithm>
#include <chrono>

#include "base/text/string_util.h"
#include "net/server_reply.h"
#include "net/socket/tcp_socket.h"
#include "net/wrl_errors.h"

namespace {

constexpr size_t kMaxReplySize = 64 * 1024;
constexpr int kReady = 220;
constexpr int kFeatures = 211;

// Reads one whole reply, whose lines as they came go to `text`: the features of a FEAT reply
// stand on lines of their own, without a code.
ErrCode ReadReply(CTcpSocket& socket, std::string* input, int* code, std::string* text) {
  while (true) {
    *text = *input;
    if (const auto reply = Net_TakeReply(input)) {
      text->resize(text->size() - input->size());
      *code = reply->code;
      return kOk;
    }
    if (input->size() > kMaxReplySize) return kErrNetUnknownResponse;
    RETURN_IF_FAILED(socket.Recv(input));
  }
}

bool ListsUtf8(std::string_view text) {
  for (size_t start = 0, end; start < text.size(); start = end + 1) {
    end = std::min(text.find('\n', start), text.size());
    if (Str_EqualsNoCase(Str_Trim(text.substr(start, end - start)), "UTF8")) return true;
  }
  return false;
}

}  // namespace

// FEAT may be sent before logging in. The internet functions keep only the last line of a reply,
// so the question goes on a connection of its own.
ErrCode Net_FtpServerTakesUtf8(const std::string& host, uint16_t port, uint32_t timeout_ms,
                               bool* utf8) {
  *utf8 = false;
  CTcpSocket socket{std::chrono::milliseconds(timeout_ms)};
  std::string input;
  std::string text;
  int code = 0;
  RETURN_IF_FAILED(socket.Connect(host, port));
  RETURN_IF_FAILED(ReadReply(socket, &input, &code, &text));
  if (code != kReady || Err_Failed(socket.Send("FEAT\r\n")) ||
      Err_Failed(ReadReply(socket, &input, &code, &text)) || code != kFeatures) {
    return kOk;
  }
  *utf8 = ListsUtf8(text);
  // The answer is known; how the server takes the farewell does not matter.
  static_cast<void>(socket.Send("QUIT\r\n"));
  return kOk;
}
