#pragma once

#include "base/types.h"

inline constexpr int32_t kDefaultSmtpPort = 25;

struct DriverMailAccount {
  WString server;
  int32_t port = kDefaultSmtpPort;
  WString user;
  WString password;
  bool needs_login = false;
  bool secure = false;
};

// The e-mail accounts that the user has set up in the PDF printer driver.
std::vector<DriverMailAccount> App_ReadDriverMailAccounts();
