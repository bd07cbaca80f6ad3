#include <cstdlib>

#include "base/text/unicode.h"
#include "net/mail/mail_address.h"
#include "net/mime/encodings.h"
#include "net/server_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = AsText({data, size});
  std::string replies(input);
  while (const auto reply = Net_TakeReply(&replies)) Net_Base64Decode(reply->text);

  std::string encoded;
  Net_Base64Encode({data, size}, &encoded);
  if (Net_Base64Decode(encoded) != input) std::abort();

  Net_EncodeWord(input);
  const WString text = Str_Utf8ToUtf16(input);
  Net_DoubleLeadingDots(Net_QuotedPrintable(text));
  Net_DecodePercent(text);
  std::vector<CMailAddress> addresses;
  Net_ParseAddressList(WrlAddressKind::kTo, text, &addresses);
  for (const CMailAddress& address : addresses) {
    if (!address.IsUsable()) continue;
    // No entry may start a header of its own: every line break is a fold.
    const std::string header = address.ToHeaderText();
    for (size_t i = header.find('\n'); i != header.npos; i = header.find('\n', i + 1)) {
      if (header[i + 1] != '\t') std::abort();
    }
  }
  return 0;
}
