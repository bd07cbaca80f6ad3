#include "tools-app/panels/send/driver_accounts.h"

#include "base/text/format.h"
#include "base/win/registry_key.h"

namespace {

constexpr wchar_t kAccountsKey[] = LR"(Software\Morvane Software\PDF-Ambrix 3.0\Drivers\Email)";
// The count is another program's, and each number costs a look-up.
constexpr uint32_t kMostAccounts = 1000;

}  // namespace

std::vector<DriverMailAccount> App_ReadDriverMailAccounts() {
  std::vector<DriverMailAccount> accounts;
  const auto list = CRegistryKey::OpenToRead(HKEY_CURRENT_USER, kAccountsKey);
  const uint32_t count = std::min(list.ReadNumber(L"Servers").value_or(0), kMostAccounts);
  for (uint32_t index = 0; index < count; ++index) {
    const auto key = CRegistryKey::OpenToRead(list.Get(), Str_Format(L"Server%d", index));
    if (!key) continue;
    accounts.push_back(
        {.server = key.ReadText(L"Name").value_or(L""),
         .port = static_cast<int32_t>(key.ReadNumber(L"Port").value_or(kDefaultSmtpPort)),
         .user = key.ReadText(L"AccountName").value_or(L""),
         .password = key.ReadText(L"Password").value_or(L""),
         .needs_login = key.ReadNumber(L"Auth").value_or(0) != 0,
         .secure = key.ReadNumber(L"Secure").value_or(0) != 0});
  }
  return accounts;
}
