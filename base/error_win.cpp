#include "base/error_messages.h"
#include "base/win/windows.h"

ErrCode Err_LastSystemError() {
  const DWORD error = GetLastError();
  return Err_FromSystem(error == ERROR_SUCCESS ? ERROR_GEN_FAILURE : error);
}

std::string Err_SystemMessage(uint32_t error) {
  char text[1024];
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                     LANG_USER_DEFAULT, text, sizeof text, nullptr);
  return {text, length};
}
