#include <gmock/gmock.h>

#include "net/upload/http_login.h"
#include "tests/support/test_util.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// RFC 7616, 3.9.1: the same login answered by SHA-256 and by MD5.
TEST(HttpLogin, DigestAnswersThePublishedExamples) {
  const std::vector<HttpChallenge> challenges = Http_ReadChallenges(
      {"Digest realm=\"http-auth@example.org\", qop=\"auth, auth-int\", algorithm=SHA-256, "
       "nonce=\"7ypf/xlj9XXwfDPEoM4URrv/xwf94BcCAzFZH4GiTo0v\", "
       "opaque=\"FQhe/qaU925kfnzjCev0ciny7QMkPqMAFRtzCUYo5tdS\"",
       "Digest realm=\"http-auth@example.org\", qop=\"auth, auth-int\", algorithm=MD5, "
       "nonce=\"7ypf/xlj9XXwfDPEoM4URrv/xwf94BcCAzFZH4GiTo0v\", "
       "opaque=\"FQhe/qaU925kfnzjCev0ciny7QMkPqMAFRtzCUYo5tdS\""});
  ASSERT_EQ(challenges.size(), 2u);
  HttpChallenge chosen;
  ASSERT_EQ(CHttpLogin::Choose(challenges, &chosen), CHttpLogin::Scheme::kDigest);
  EXPECT_EQ(chosen.Parameter("algorithm"), "SHA-256");

  const std::string client_nonce = "f2/wE4q74E6zIJEtWaHKaf5wv/H5QzzpXusqGemxURZJ";
  CHttpLogin sha;
  sha.Answer(CHttpLogin::Scheme::kDigest, chosen, "Mufasa", "Circle of Life", client_nonce);
  const std::string line = sha.Line("Authorization", "GET", "/dir/index.html");
  EXPECT_THAT(line, HasSubstr("nc=00000001, cnonce=\"" + client_nonce + "\""));
  EXPECT_THAT(
      line,
      HasSubstr("response=\"753927fa0e85d155564e2e272a28d1802ca10daf4496794697cf8db5856cb6c1\""));
  EXPECT_THAT(line, HasSubstr("opaque=\"FQhe/qaU925kfnzjCev0ciny7QMkPqMAFRtzCUYo5tdS\""));
  // Each request counts one more use of the nonce.
  EXPECT_THAT(sha.Line("Authorization", "GET", "/dir/index.html"), HasSubstr("nc=00000002"));

  CHttpLogin md5;
  md5.Answer(CHttpLogin::Scheme::kDigest, challenges[1], "Mufasa", "Circle of Life", client_nonce);
  EXPECT_THAT(md5.Line("Authorization", "GET", "/dir/index.html"),
              HasSubstr("response=\"8ca523f5e9506fed4657c9700eebdbec\""));
}

// Digest goes before Basic in whichever order they come; one that this login cannot answer
// (another algorithm, auth-int alone, no nonce) leaves Basic, and the scheme names stay as given.
TEST(HttpLogin, ChallengesAreReadWhateverTheirForm) {
  struct Case {
    std::vector<std::string> values;
    CHttpLogin::Scheme scheme;
    std::string names;
  };
  const Case cases[] = {
      {{"Basic realm=\"a, b\", Digest realm=\"r\", nonce=\"n\""},
       CHttpLogin::Scheme::kDigest,
       "Basic, Digest"},
      {{"Digest realm=\"r\" nonce=\"n\" qop=\"auth\"", "Basic realm=\"r\""},
       CHttpLogin::Scheme::kDigest,
       "Digest, Basic"},
      {{"Digest realm=\"r\", nonce=\"n\", algorithm=SHA-512-256, Basic realm=\"r\""},
       CHttpLogin::Scheme::kBasic,
       "Digest, Basic"},
      {{"Digest realm=\"r\", nonce=\"n\", qop=\"auth-int\""}, CHttpLogin::Scheme::kNone, "Digest"},
      {{"Digest realm=\"r\", nonce=\"n\", algorithm=MD5-sess"},
       CHttpLogin::Scheme::kNone,
       "Digest"},
      {{"Negotiate abc/def==, NTLM", "basic realm=\"x\""},
       CHttpLogin::Scheme::kBasic,
       "Negotiate, NTLM, basic"},
      {{"Negotiate"}, CHttpLogin::Scheme::kNone, "Negotiate"},
  };
  for (const Case& item : cases) {
    const std::vector<HttpChallenge> challenges = Http_ReadChallenges(item.values);
    HttpChallenge chosen;
    EXPECT_EQ(CHttpLogin::Choose(challenges, &chosen), item.scheme) << item.values[0];
    EXPECT_EQ(Http_SchemeNames(challenges), item.names);
  }
  const std::vector<HttpChallenge> read =
      Http_ReadChallenges({"Negotiate abc/def==, Digest realm=\"a \\\"b\\\"\", nonce=n"});
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].token68, "abc/def==");
  EXPECT_EQ(read[1].Parameter("realm"), "a \"b\"");
  EXPECT_EQ(read[1].Parameter("nonce"), "n");
}

// A session variant hashes the nonces into the secret; a challenge without qop is answered
// without the count.
TEST(HttpLogin, SessionAndQoplessDigest) {
  HttpChallenge chosen;
  ASSERT_EQ(CHttpLogin::Choose(Http_ReadChallenges({"Digest realm=\"r\", nonce=\"n\", "
                                                    "algorithm=MD5-sess, qop=auth"}),
                               &chosen),
            CHttpLogin::Scheme::kDigest);
  CHttpLogin session;
  session.Answer(CHttpLogin::Scheme::kDigest, chosen, "u", "p", "c");
  // MD5(MD5("u:r:p") ":n:c"), then MD5(that ":n:00000001:c:auth:" MD5("POST:/x"))
  const std::string hashed = session.Line("Authorization", "POST", "/x");
  EXPECT_THAT(hashed, HasSubstr("algorithm=MD5-sess"));
  EXPECT_THAT(hashed, HasSubstr("response=\"a2c9204ed7988a47b0676b32f6f89b86\""));

  ASSERT_EQ(CHttpLogin::Choose(Http_ReadChallenges({"Digest realm=\"r\", nonce=\"n\""}), &chosen),
            CHttpLogin::Scheme::kDigest);
  CHttpLogin plain;
  plain.Answer(CHttpLogin::Scheme::kDigest, chosen, "u", "p", "c");
  const std::string line = plain.Line("Authorization", "POST", "/x");
  EXPECT_THAT(line, Not(HasSubstr("nc=")));
  EXPECT_THAT(line, Not(HasSubstr("qop=")));
  EXPECT_THAT(line, HasSubstr("response=\"c155f87b326ac884071d34256c20a29e\""));
}

}  // namespace
