#include "tools-app/settings/application_object.h"

#include "tools-app/settings/localizer.h"
#include "tools-app/settings/settings_tree.h"

#include <sddl.h>

namespace {

// A process that is killed while it holds the lock never gives it back.
constexpr DWORD kLongestLockWaitMs = 10000;

// Empty when it cannot be read.
WString UserSidText() {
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

HANDLE SettingsEvent() {
  static const CScopedHandle event(
      CreateEventW(nullptr, FALSE, TRUE, (UserSidText() + L"_RGA").c_str()));
  return event.Get();
}

}  // namespace

CSettingsLock::CSettingsLock() { WaitForSingleObject(SettingsEvent(), kLongestLockWaitMs); }

CSettingsLock::~CSettingsLock() { SetEvent(SettingsEvent()); }

CApplicationObject::CApplicationObject() {
  const CSettingsLock lock;
  App_GetSettings().LoadUser();
  CLocalizer::Get().Load();
}

CApplicationObject::~CApplicationObject() {
  if (!interactive_) return;
  const CSettingsLock lock;
  CLocalizer::Get().Save();
  App_GetSettings().SaveUser();
  ResetEvent(run_event_.Get());
}

bool CApplicationObject::BecomeInteractive() {
  const CSettingsLock lock;
  CScopedHandle event(CreateEventW(nullptr, TRUE, FALSE, (UserSidText() + L"_RUN").c_str()));
  if (WaitForSingleObject(event.Get(), 0) == WAIT_OBJECT_0) return false;
  SetEvent(event.Get());
  run_event_ = std::move(event);
  interactive_ = true;
  return true;
}
