#include "tools-app/panels/send/driver_accounts.h"

#include "base/text/format.h"
#include "base/win/scoped_handle.h"

namespace {

constexpr wchar_t kAccountsKey[] = LR"(Software\Morvane Software\PDF-Ambrix 3.0\Drivers\Email)";
// The count is another program's, and each number costs a look-up.
constexpr DWORD kMostAccounts = 1000;

CScopedRegKey OpenKey(HKEY parent, const WString& name) {
  CScopedRegKey key;
  RegOpenKeyExW(parent, name.c_str(), 0, KEY_READ, key.Receive());
  return key;
}

DWORD ReadNumber(HKEY key, const wchar_t* name, DWORD fallback = 0) {
  DWORD value = 0;
  DWORD size = sizeof(value);
  const LSTATUS status = RegGetValueW(key, nullptr, name, RRF_RT_DWORD, nullptr, &value, &size);
  return status == ERROR_SUCCESS ? value : fallback;
}

WString ReadText(HKEY key, const wchar_t* name) {
  DWORD size = 0;
  RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ, nullptr, nullptr, &size);
  WString text(size / sizeof(wchar_t), L'\0');
  const LSTATUS status =
      RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ, nullptr, text.data(), &size);
  return status == ERROR_SUCCESS ? text.c_str() : L"";
}

}  // namespace

std::vector<DriverMailAccount> App_ReadDriverMailAccounts() {
  std::vector<DriverMailAccount> accounts;
  const CScopedRegKey list = OpenKey(HKEY_CURRENT_USER, kAccountsKey);
  const DWORD count = list ? std::min(ReadNumber(list.Get(), L"Servers"), kMostAccounts) : 0;
  for (DWORD index = 0; index < count; ++index) {
    const CScopedRegKey key = OpenKey(list.Get(), Str_Format(L"Server%d", index));
    if (!key) continue;
    accounts.push_back(
        {.server = ReadText(key.Get(), L"Name"),
         .port = static_cast<int32_t>(ReadNumber(key.Get(), L"Port", kDefaultSmtpPort)),
         .user = ReadText(key.Get(), L"AccountName"),
         .password = ReadText(key.Get(), L"Password"),
         .needs_login = ReadNumber(key.Get(), L"Auth") != 0,
         .secure = ReadNumber(key.Get(), L"Secure") != 0});
  }
  return accounts;
}
