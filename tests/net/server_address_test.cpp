#include <gmock/gmock.h>

#include "net/server_address.h"
#include "net/wrl_errors.h"

namespace {

// Every field that names a server reads its text by this one split: a host name, an IPv4 or IPv6
// address with or without a port, and a URL with a login.
TEST(ServerAddress, EachFormOfAServerIsSplitAlike) {
  const struct {
    WStringView text;
    WStringView scheme, user, password, host;
    uint16_t port;
    WStringView rest;
  } kCases[] = {
      {W("mail.example"), W(""), W(""), W(""), W("mail.example"), 0, W("")},
      {W("127.0.0.1:2525"), W(""), W(""), W(""), W("127.0.0.1"), 2525, W("")},
      {W("[::1]"), W(""), W(""), W(""), W("[::1]"), 0, W("")},
      {W("[::1]:8080"), W(""), W(""), W(""), W("[::1]"), 8080, W("")},
      {W("[::1]/up"), W(""), W(""), W(""), W("[::1]"), 0, W("/up")},
      {W("[::FFFF:127.0.0.1]:21"), W(""), W(""), W(""), W("[::FFFF:127.0.0.1]"), 21, W("")},
      {W("::1"), W(""), W(""), W(""), W("::1"), 0, W("")},
      {W("host:/in"), W(""), W(""), W(""), W("host"), 0, W("/in")},
      {W("http://[::1]/up"), W("http"), W(""), W(""), W("[::1]"), 0, W("/up")},
      {W("ftp://[::1]:2121/in"), W("ftp"), W(""), W(""), W("[::1]"), 2121, W("/in")},
      {W("ftp://ann:p@ss:w@[::1]/in"), W("ftp"), W("ann"), W("p@ss:w"), W("[::1]"), 0, W("/in")},
      {W("http://host/a@b?next=http://c"), W("http"), W(""), W(""), W("host"), 0,
       W("/a@b?next=http://c")},
      {W("host/a?next=http://b"), W(""), W(""), W(""), W("host"), 0, W("/a?next=http://b")},
      {W("HTTP://Host:65535#x"), W("HTTP"), W(""), W(""), W("Host"), 65535, W("#x")},
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const auto& row = kCases[i];
    SCOPED_TRACE(i);
    ServerAddress address;
    ASSERT_EQ(Net_ParseServerAddress(row.text, &address), kOk);
    EXPECT_EQ(address.scheme, row.scheme);
    EXPECT_EQ(address.user, row.user);
    EXPECT_EQ(address.password, row.password);
    EXPECT_EQ(address.host, row.host);
    EXPECT_EQ(address.port, row.port);
    EXPECT_EQ(address.rest, row.rest);
  }
}

// A port beyond the range, or one cut to 16 bits, would name another server; so would brackets
// around a name, which the resolver would look up, or a zone, an interface of this machine.
TEST(ServerAddress, APortOrBracketThatNamesNoServerIsRefused) {
  const WStringView kTexts[] = {
      W("host:0"),         W("host:65536"),  W("host:123456"),
      W("host:8o"),        W("[::1"),        W("[::1]x"),
      W("[::1]:0"),        W("ann@"),        W(""),
      W("http://:80/"),    W("ho]st"),       W("[]"),
      W("[localhost]:25"), W("[127.0.0.1]"), W("ftp://[fe80::1%25eth0]:21/in"),
      W("[fe80::1%eth0]")};
  for (size_t i = 0; i < std::size(kTexts); ++i) {
    SCOPED_TRACE(i);
    ServerAddress address;
    EXPECT_EQ(Net_ParseServerAddress(kTexts[i], &address), kErrNetInvalidArgument);
  }
}

// What is shown of an address never holds its password, however it was typed.
TEST(ServerAddress, AShownAddressHoldsNoPassword) {
  const struct {
    WStringView text, shown;
  } kCases[] = {
      {W("ftp://ann:secret@host/in"), W("ftp://ann@host/in")},
      {W("ftp://ann:p@ss:w@[::1]:21/in"), W("ftp://ann@[::1]:21/in")},
      {W("ann:secret@host"), W("ann@host")},
      {W("ftp://ann@host/in"), W("ftp://ann@host/in")},
      {W("http://host:8080/a@b"), W("http://host:8080/a@b")},
      {W("[::1]:8080/a@b"), W("[::1]:8080/a@b")},
      // A "/" or "?" typed in a password ends the authority before the login's "@".
      {W("ftp://ann:pa/ss@host/in"), W("ftp://ann@host/in")},
      {W("ftp://ann:pa?ss@host/in"), W("ftp://ann@host/in")},
  };
  for (const auto& row : kCases) EXPECT_EQ(Net_WithoutPassword(row.text), row.shown);
}

}  // namespace
