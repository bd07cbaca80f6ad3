#include <gmock/gmock.h>

#include "net/hidden_login.h"

namespace {

// What servers have been seen to say of a login that they refused, and what is shown of it.
TEST(HiddenLogin, EachFormOfThePasswordInAReplyIsHidden) {
  const struct {
    std::string_view reply;
    std::string_view shown;
  } kCases[] = {
      {"535 5.7.8 Rejected: AUTH PLAIN AGFubgBzZWNyZXQ=", "535 5.7.8 Rejected: AUTH PLAIN ****"},
      {"535 Bad password c2VjcmV0", "535 Bad password ****"},
      {"530 'PASS secret': login incorrect", "530 'PASS ****': login incorrect"},
      {"401 Unauthorized (Basic YW5uOnNlY3JldA==)", "401 Unauthorized (Basic ****)"},
      {"530 Login incorrect for ann", "530 Login incorrect for ann"},
  };
  const std::vector<std::string> forms = Net_LoginForms(std::string_view("ann"), "secret");
  for (const auto& row : kCases) EXPECT_EQ(Net_HideLogin(row.reply, forms), row.shown);
}

// A server may quote the password with its characters escaped as an address or a mail writes them.
TEST(HiddenLogin, AnEscapedFormOfThePasswordIsHidden) {
  const std::vector<std::string> forms =
      Net_LoginForms(WStringView(W("ann")), W("p@ss w\u00F6rd="));
  const struct {
    std::string_view reply;
    std::string_view shown;
  } kCases[] = {
      {"530 No user ann:p%40ss%20w%C3%B6rd%3D", "530 No user ann:****"},
      {"530 No user ann:p%40ss%20w%c3%b6rd%3d", "530 No user ann:****"},
      {"535 Refused p@ss=20w=C3=B6rd=3D", "535 Refused ****"},
      {"530 No user ann:p%40ss", "530 No user ann:p%40ss"},
  };
  for (const auto& row : kCases) EXPECT_EQ(Net_HideLogin(row.reply, forms), row.shown);
}

// A password of a few characters is hidden where it stands as a word, not in the reply's code.
TEST(HiddenLogin, AShortPasswordIsHiddenOnlyWhereItStandsApart) {
  const std::vector<std::string> forms = Net_LoginForms(std::string_view("ann"), "30");
  EXPECT_EQ(Net_HideLogin("530 PASS 30 refused", forms), "530 PASS **** refused");
  EXPECT_TRUE(Net_LoginForms(std::string_view("ann"), "").empty());
}

// The code page's form of a password goes to a server that does not take UTF-8.
TEST(HiddenLogin, BothWireFormsOfAPasswordAreHidden) {
  const std::vector<std::string> forms = Net_LoginForms(WStringView(W("ann")), W("cr\u00E8me"));
  EXPECT_EQ(Net_HideLogin("530 PASS cr\xC3\xA8me, cr\xE8me", forms), "530 PASS ****, ****");
}

}  // namespace
