#include "base/error_messages.h"
#include "base/win/windows.h"

ErrCode Err_LastSystemError() {
  const DWORD error = GetLastError();
  return Err_FromSystem(error == ERROR_SUCCESS ? ERROR_GEN_FAILURE : error);
}

namespace {

constexpr uint32_t kFirstInternetError = 12000;
constexpr uint32_t kLastInternetError = 12175;

}  // namespace

// The texts of the internet functions' errors are theirs, not the system's.
std::string Err_SystemMessage(uint32_t error) {
  const bool is_internet = error >= kFirstInternetError && error <= kLastInternetError;
  const HMODULE internet = is_internet ? GetModuleHandleW(L"wininet.dll") : nullptr;
  char text[1024];
  const DWORD length =
      FormatMessageA((internet ? FORMAT_MESSAGE_FROM_HMODULE : FORMAT_MESSAGE_FROM_SYSTEM) |
                         FORMAT_MESSAGE_IGNORE_INSERTS,
                     internet, error, LANG_USER_DEFAULT, text, sizeof text, nullptr);
  return {text, length};
}
