#include "net/upload/http_answer.h"
#include "net/upload/http_login.h"
#include "net/wrl_errors.h"

// The bytes come in pieces whose sizes the first byte sets, as a connection hands them out.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t piece = data[0] % 7 + 1;
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  CHttpAnswerReader reader([&](std::string* buffer) {
    if (input.empty()) return kErrNetConnectionClosed;
    const size_t count = std::min(piece, input.size());
    buffer->append(input.substr(0, count));
    input.remove_prefix(count);
    return kOk;
  });
  HttpAnswer answer;
  bool keep_open = false;
  for (bool body_expected = (data[0] & 0x80) == 0;; body_expected = true) {
    if (Err_Failed(reader.Read(&answer, body_expected, &keep_open)) || !keep_open) break;
    answer.StatusLine();
    // A challenge of the answer is read and answered as an uploader would.
    const std::vector<HttpChallenge> challenges =
        Http_ReadChallenges(answer.Values("WWW-Authenticate"));
    Http_SchemeNames(challenges);
    HttpChallenge chosen;
    if (const CHttpLogin::Scheme scheme = CHttpLogin::Choose(challenges, &chosen);
        scheme != CHttpLogin::Scheme::kNone) {
      CHttpLogin login;
      login.Answer(scheme, chosen, "user", "password", "nonce");
      login.Line("Authorization", "POST", "/");
    }
  }
  return 0;
}
