#include "base/win/user_sid.h"

#include "base/win/scoped_handle.h"

// After windows.h.
#include <sddl.h>

WString Sys_GetUserSidText() {
  CScopedHandle token;
  alignas(TOKEN_USER) BYTE user[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
  DWORD size = 0;
  wchar_t* text = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Receive()) ||
      !GetTokenInformation(token.Get(), TokenUser, user, sizeof(user), &size) ||
      !ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user)->User.Sid, &text)) {
    return {};
  }
  const CScopedResource<HLOCAL, LocalFree> owner(text);
  return text;
}
