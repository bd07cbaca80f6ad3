#include <gmock/gmock.h>

#include "net/bypass_list.h"

namespace {

TEST(BypassList, EntriesMatchAsTheSystemReadsThem) {
  const struct {
    std::string_view list;
    std::string_view host;
    bool bypassed;
  } kCases[] = {
      {"127.0.0.*", "127.0.0.1", true},
      {"127.*", "127.0.0.1", true},
      {"127.0.*.1", "127.0.0.1", true},
      {"127.0.*.1", "127.0.0.2", false},
      {"*.example", "up.example", true},
      {"*.example", "example", false},
      {"*.EXAMPLE", "Up.Example", true},
      {"up.example", "UP.example", true},
      {"up.example", "up.example.net", false},
      {"*", "anything", true},
      {"<local>", "intranet", true},
      {"<LOCAL>", "intranet", true},
      {"<local>", "127.0.0.1", false},
      {"a.b;c.d 127.0.0.*", "127.0.0.9", true},
      {"a.b  ;\tc.d", "c.d", true},
      {"a.b;;", "c.d", false},
      {"", "127.0.0.1", false},
      {"*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
      {"::1", "[::1]", true},
      {"[::1]", "::1", true},
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Net_BypassesProxy(kCases[i].list, kCases[i].host), kCases[i].bypassed);
  }
}

}  // namespace
