#include "net/upload/ftp_control.h"

#include <algorithm>

#include "base/scope_exit.h"
#include "base/text/format.h"
#include "base/text/string_util.h"
#include "net/wrl_errors.h"

namespace {

constexpr size_t kMaxReplySize = 64 * 1024;
constexpr int kReady = 220;
constexpr int kReadySoon = 120;
constexpr int kCommandDone = 200;
constexpr int kPassive = 227;
constexpr int kExtendedPassive = 229;

// The port of "227 Entering Passive Mode (h1,h2,h3,h4,p1,p2)": the last two of the six numbers,
// which some servers write without the parenthesis.
std::optional<uint16_t> PassivePort(std::string_view text) {
  if (const size_t open = text.find('('); open != text.npos) text.remove_prefix(open);
  std::vector<int> numbers;
  for (size_t i = 0; i < text.size();) {
    if (!Str_IsDigit(text[i])) {
      ++i;
      continue;
    }
    const size_t end = std::min(text.find_first_not_of("0123456789", i), text.size());
    numbers.push_back(Str_ToInt(text.substr(i, std::min<size_t>(end - i, 4))));
    i = end;
  }
  if (numbers.size() < 6) return std::nullopt;
  const int high = numbers[4];
  const int low = numbers[5];
  if (high > 255 || low > 255 || (high == 0 && low == 0)) return std::nullopt;
  return static_cast<uint16_t>(high << 8 | low);
}

// The port of "229 Entering Extended Passive Mode (|||port|)".
std::optional<uint16_t> ExtendedPassivePort(std::string_view text) {
  const size_t open = text.find('(');
  if (open == text.npos || open + 4 >= text.size()) return std::nullopt;
  const char delimiter = text[open + 1];
  const size_t start = open + 4;
  const size_t end = text.find(delimiter, start);
  if (end == text.npos || text.substr(open + 1, 3) != std::string(3, delimiter)) {
    return std::nullopt;
  }
  const std::string_view digits = text.substr(start, end - start);
  if (digits.empty() || digits.size() > 5 || !std::ranges::all_of(digits, Str_IsDigit)) {
    return std::nullopt;
  }
  const int port = Str_ToInt(digits);
  if (port <= 0 || port > 65535) return std::nullopt;
  return static_cast<uint16_t>(port);
}

}  // namespace

ErrCode CFtpControl::Connect(const std::string& host, uint16_t port) {
  RETURN_IF_FAILED(socket_.Connect(host, port));
  RETURN_IF_FAILED(ReadReply());
  if (reply_.code == kReadySoon) RETURN_IF_FAILED(ReadReply());
  if (reply_.code == kReady) return kOk;
  return reply_.IsRefusal() ? kErrNetRefused : kErrNetUnknownResponse;
}

ErrCode CFtpControl::Command(std::string_view command) {
  reply_ = {};
  RETURN_IF_FAILED(socket_.Send(std::string(command) + "\r\n"));
  return ReadReply();
}

ErrCode CFtpControl::ReadReply() {
  reply_ = {};
  socket_.SetDeadline(std::chrono::steady_clock::now() + timeout_);
  const CScopeExit clear([&] { socket_.ClearDeadline(); });
  for (;;) {
    const std::string before = input_;
    if (auto reply = Net_TakeReply(&input_)) {
      reply_text_ = before.substr(0, before.size() - input_.size());
      reply_ = std::move(*reply);
      return kOk;
    }
    if (input_.size() > kMaxReplySize) return kErrNetUnknownResponse;
    RETURN_IF_FAILED(socket_.Recv(&input_));
  }
}

bool CFtpControl::ListsFeature(std::string_view feature) const {
  const std::string_view text = reply_text_;
  for (size_t start = 0, end; start < text.size(); start = end + 1) {
    end = std::min(text.find('\n', start), text.size());
    const std::string_view line = Str_Trim(text.substr(start, end - start));
    if (Str_EqualsNoCase(line.substr(0, line.find(' ')), feature)) return true;
  }
  return false;
}

ErrCode CFtpControl::OpenData(bool passive, CTcpSocket* data) {
  return passive ? OpenPassive(data) : OpenActive(data);
}

ErrCode CFtpControl::OpenPassive(CTcpSocket* data) {
  const bool extended = socket_.IsIPv6();
  RETURN_IF_FAILED(Command(extended ? "EPSV" : "PASV"));
  if (reply_.code != (extended ? kExtendedPassive : kPassive)) {
    return reply_.IsRefusal() ? kErrNetRefused : kErrNetUnknownResponse;
  }
  const std::optional<uint16_t> port =
      extended ? ExtendedPassivePort(reply_.text) : PassivePort(reply_.text);
  if (!port) return kErrNetUnknownResponse;
  return data->Connect(socket_.PeerAddress(), *port);
}

ErrCode CFtpControl::OpenActive(CTcpSocket* data) {
  const std::string address = socket_.LocalAddress();
  RETURN_IF_FAILED(data->Listen(address));
  const uint16_t port = data->LocalPort();
  std::string command;
  if (socket_.IsIPv6()) {
    command = Str_FormatA("EPRT |2|%s|%u|", address, port);
  } else {
    command = "PORT " + address + Str_FormatA(",%u,%u", port >> 8, port & 0xFF);
    std::ranges::replace(command, '.', ',');
  }
  RETURN_IF_FAILED(Command(command));
  if (reply_.code == kCommandDone) return kOk;
  return reply_.IsRefusal() ? kErrNetRefused : kErrNetUnknownResponse;
}
