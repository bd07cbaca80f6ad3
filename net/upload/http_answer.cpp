#include "net/upload/http_answer.h"

#include <algorithm>
#include <optional>

#include "base/text/format.h"
#include "base/text/string_util.h"
#include "net/wrl_errors.h"

namespace {

constexpr size_t kMaxHeadSize = 64 * 1024;
constexpr size_t kMaxNumberLength = 15;
constexpr int kSwitchingProtocols = 101;
constexpr int kNoContent = 204;
constexpr int kNotModified = 304;

bool ListsToken(std::string_view value, std::string_view token) {
  for (size_t start = 0; start <= value.size();) {
    const size_t end = std::min(value.find(',', start), value.size());
    if (Str_EqualsNoCase(Str_Trim(value.substr(start, end - start)), token)) return true;
    start = end + 1;
  }
  return false;
}

std::optional<uint64_t> ParseNumber(std::string_view text, int base) {
  const std::string_view digits = base == 16 ? "0123456789abcdefABCDEF" : "0123456789";
  if (text.empty() || text.size() > kMaxNumberLength ||
      text.find_first_not_of(digits) != std::string_view::npos) {
    return std::nullopt;
  }
  return std::stoull(std::string(text), nullptr, base);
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

ErrCode CHttpAnswerReader::Read(HttpAnswer* answer, bool body_expected, bool* keep_open) {
  *keep_open = false;
  int minor_version = 1;
  do {
    *answer = {};
    RETURN_IF_FAILED(ReadHead(answer, &minor_version));
  } while (answer->status / 100 == 1 && answer->status != kSwitchingProtocols);

  const std::string connection = answer->Value("Connection");
  const bool persistent =
      minor_version >= 1 ? !ListsToken(connection, "close") : ListsToken(connection, "keep-alive");
  // The answer to a tunnel that was opened has no body; one that was refused may have one.
  if (!body_expected && answer->status / 100 == 2) {
    *keep_open = persistent;
    return kOk;
  }
  const bool framed = answer->status == kNoContent || answer->status == kNotModified ||
                      !answer->Value("Transfer-Encoding").empty() ||
                      !answer->Value("Content-Length").empty();
  const ErrCode read = ReadBody(*answer, !framed);
  *keep_open = persistent && framed && Err_Succeeded(read);
  // A body that ends with the connection ends well, unless the time ran out first.
  return framed || Net_IsTimeout(read) ? read : kOk;
}

ErrCode CHttpAnswerReader::ReadHead(HttpAnswer* answer, int* minor_version) {
  std::string line;
  RETURN_IF_FAILED(ReadLine(&line));
  // "HTTP/1.1 200 OK"; anything else is no answer in HTTP.
  if (!line.starts_with("HTTP/1.") || line.size() < 12 || line[8] != ' ' ||
      !std::ranges::all_of(line.substr(9, 3), Str_IsDigit) ||
      (line.size() > 12 && line[12] != ' ')) {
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
    // A line that starts with a blank goes on with the one before it.
    if (line[0] == ' ' || line[0] == '\t') {
      if (!answer->headers.empty())
        answer->headers.back().second += " " + std::string(Str_Trim(line));
      continue;
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    answer->headers.emplace_back(Str_Trim(std::string_view(line).substr(0, colon)),
                                 Str_Trim(std::string_view(line).substr(colon + 1)));
  }
}

ErrCode CHttpAnswerReader::ReadLine(std::string* line) {
  for (;;) {
    const size_t end = input_.find('\n');
    if (end != std::string::npos) {
      line->assign(input_, 0, end);
      if (!line->empty() && line->back() == '\r') line->pop_back();
      input_.erase(0, end + 1);
      return kOk;
    }
    if (input_.size() > kMaxHeadSize) return kErrNetUnknownResponse;
    RETURN_IF_FAILED(more_(&input_));
  }
}

ErrCode CHttpAnswerReader::ReadBody(const HttpAnswer& answer, bool close_delimited) {
  if (answer.status == kNoContent || answer.status == kNotModified) return kOk;
  if (ListsToken(answer.Value("Transfer-Encoding"), "chunked")) return ReadChunks();
  if (close_delimited) {
    for (;;) {
      input_.clear();
      RETURN_IF_FAILED(more_(&input_));
    }
  }
  const std::optional<uint64_t> length = ParseNumber(answer.Value("Content-Length"), 10);
  if (!length) return kErrNetUnknownResponse;
  return Skip(*length);
}

ErrCode CHttpAnswerReader::ReadChunks() {
  std::string line;
  for (;;) {
    RETURN_IF_FAILED(ReadLine(&line));
    const std::optional<uint64_t> size =
        ParseNumber(Str_Trim(std::string_view(line).substr(0, line.find(';'))), 16);
    if (!size) return kErrNetUnknownResponse;
    if (*size == 0) break;
    RETURN_IF_FAILED(Skip(*size));
    RETURN_IF_FAILED(ReadLine(&line));
  }
  // The trailer, up to its empty line.
  do {
    RETURN_IF_FAILED(ReadLine(&line));
  } while (!line.empty());
  return kOk;
}

ErrCode CHttpAnswerReader::Skip(uint64_t count) {
  while (input_.size() < count) {
    count -= input_.size();
    input_.clear();
    RETURN_IF_FAILED(more_(&input_));
  }
  input_.erase(0, count);
  return kOk;
}
