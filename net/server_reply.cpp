#include "net/server_reply.h"

#include <algorithm>

#include "base/text/string_util.h"
#include "net/wrl_errors.h"

namespace {

constexpr size_t kCodeLength = 3;
constexpr int kAuthRequired = 530;
constexpr int kAuthTooWeak = 534;
constexpr int kEncryptionRequired = 538;

bool HasCode(std::string_view line) {
  return line.size() >= kCodeLength &&
         std::ranges::all_of(line.substr(0, kCodeLength), Str_IsDigit);
}

bool IsFinalLine(std::string_view line) {
  return HasCode(line) && (line.size() == kCodeLength || line[kCodeLength] == ' ');
}

bool IsContinuationLine(std::string_view line) {
  return HasCode(line) && line.size() > kCodeLength && line[kCodeLength] == '-';
}

}  // namespace

std::optional<ServerReply> Net_TakeReply(std::string* input) {
  std::vector<std::string> earlier_lines;
  for (size_t start = 0, end; (end = input->find('\n', start)) != input->npos; start = end + 1) {
    const std::string_view line = Str_Trim(std::string_view(*input).substr(start, end - start));
    if (!IsFinalLine(line)) {
      if (IsContinuationLine(line)) earlier_lines.emplace_back(line.substr(kCodeLength + 1));
      continue;
    }
    ServerReply reply{Str_ToInt(line.substr(0, kCodeLength)),
                      std::string(Str_Trim(line.substr(kCodeLength))), std::move(earlier_lines)};
    input->erase(0, end + 1);
    return reply;
  }
  return std::nullopt;
}

ErrCode Net_CheckSmtpReply(const ServerReply& reply, int expected) {
  if (reply.code == expected) return kOk;
  switch (reply.code) {
    case kAuthRequired:
      return kErrNetAuthRequired;
    case kAuthTooWeak:
      return kErrNetAuthTooWeak;
    case kEncryptionRequired:
      return kErrNetEncryptionRequired;
    default:
      return reply.IsRefusal() ? kErrNetRefused : kErrNetUnknownResponse;
  }
}
