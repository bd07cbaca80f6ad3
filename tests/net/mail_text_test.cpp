#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "net/mail/mail_address.h"
#include "net/mail/mime_headers.h"
#include "net/mime/encodings.h"
#include "net/progress_scale.h"
#include "net/server_reply.h"
#include "net/wrl_errors.h"
#include "tests/support/test_util.h"

TEST(Base64, DecodingSkipsForeignCharactersAndNeedsNoPadding) {
  EXPECT_EQ(Net_Base64Decode("Zm9v\r\n\xFF\x80Ym E"), "fooba");
  EXPECT_EQ(Net_Base64Decode("Zm9vYg=="), "foob");
  EXPECT_EQ(Net_Base64Decode("Z"), "d");
}

TEST(QuotedPrintable, KeepsLinesWithin76Characters) {
  EXPECT_EQ(Net_QuotedPrintable(W("a =\r\n\u00E9")), "a=20=3D=0D=0A=C3=A9");
  EXPECT_EQ(Net_QuotedPrintable(WString(80, 'x')), std::string(74, 'x') + "=\r\nxxxxxx");
  EXPECT_EQ(Net_QuotedPrintable(WString(73, 'x') + W(" y")), std::string(73, 'x') + "=\r\n=20y");
}

TEST(EncodedWords, AreCutBetweenCharacters) {
  const std::string words = Net_EncodeHeader(WString(43, 'x') + W("\U0001F600"));
  EXPECT_TRUE(words.ends_with("?=\r\n\t=?utf-8?B?8J+YgA==?=")) << words;
  EXPECT_EQ(Net_EncodeHeader(WString(45, 'x')).size(), 72u);
}

TEST(AddressList, SplitsOutsideQuotesAndBrackets) {
  const std::pair<WStringView, std::string> cases[] = {
      {W("a@x;  ;b@x,"), "<a@x>|<b@x>|"},
      {W("  Ann Lee  <a@x> "), R"("Ann Lee" <a@x>|)"},
      {W(R"("Lee, \"A\" <1>" <a@x>; Bob)"), R"("Lee, \"A\" <1>" <a@x>|"Bob" <>|)"},
      {W("<a@x; B <b@x>"), R"(<a@x>|"B" <b@x>|)"},
      {W("O\"Neil <a@x>, b@x"), R"("O\"Neil" <a@x>|<b@x>|)"},
      {W("A\r\nBcc: z <a@x>"), R"("ABcc: z" <a@x>|)"},
      {W("\u00C5 <a@x>"), "=?utf-8?B?w4U=?= <a@x>|"},
  };
  for (const auto& [list, expected] : cases) {
    std::string joined;
    std::vector<CMailAddress> addresses;
    EXPECT_OK(Net_ParseAddressList(WrlAddressKind::kTo, list, &addresses));
    for (const CMailAddress& address : addresses) {
      joined += address.ToHeaderText() + "|";
    }
    EXPECT_EQ(joined, expected);
  }
}

TEST(ServerReply, IsTakenOnlyWhenItsFinalLineIsWhole) {
  std::string input = "250-one\r\n250 tw";
  EXPECT_FALSE(Net_TakeReply(&input));
  input += "o\r\n354\r\n";
  EXPECT_EQ(Net_TakeReply(&input)->text, "two");
  EXPECT_EQ(Net_TakeReply(&input)->code, 354);
  EXPECT_EQ(input, "");

  EXPECT_CODE(Net_CheckSmtpReply({530}, 250), kErrNetAuthRequired);
  EXPECT_CODE(Net_CheckSmtpReply({451}, 250), kErrNetRefused);
  EXPECT_CODE(Net_CheckSmtpReply({354}, 250), kErrNetUnknownResponse);
}

TEST(MimeHeaders, GuardFixedHeadersAndCutValuesAtALineBreak) {
  CMimeHeaders headers;
  headers.SetEncoded("Date", Net_FormatDate(951827696));
  EXPECT_CODE(headers.Set("Date", W("never"), 0), kErrNetInvalidArgument);
  EXPECT_OK(headers.Set("X-Note", W("one\r\nBcc: two"), 0));
  EXPECT_EQ(headers.ToText(), "Date: Tue, 29 Feb 2000 12:34:56 +0000\r\nX-Note: one\r\n");
}

TEST(ProgressScale, EndsAtTheAnnouncedTotal) {
  std::vector<uint32_t> values;
  CProgressScale scale;
  scale.SetCallback([&](ProgressKind, uint32_t value) {
    values.push_back(value);
    return true;
  });
  scale.Begin(2500);
  for (int i = 0; i < 25; ++i) EXPECT_OK(scale.Advance(100));
  EXPECT_EQ(values.front(), 833u);
  EXPECT_EQ(values.back(), 833u);
}
