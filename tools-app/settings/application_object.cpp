#include "tools-app/settings/application_object.h"

#include "base/win/user_sid.h"
#include "tools-app/settings/localizer.h"
#include "tools-app/settings/settings_tree.h"

namespace {

// A process that is killed while it holds the lock never gives it back.
constexpr DWORD kLongestLockWaitMs = 10000;

HANDLE SettingsEvent() {
  static const CScopedHandle event(
      CreateEventW(nullptr, FALSE, TRUE, (Sys_GetUserSidText() + L"_RGA").c_str()));
  return event.Get();
}

}  // namespace

CSettingsLock::CSettingsLock() { WaitForSingleObject(SettingsEvent(), kLongestLockWaitMs); }

CSettingsLock::~CSettingsLock() { SetEvent(SettingsEvent()); }

CApplicationObject::CApplicationObject(bool unattended) {
  const CSettingsLock lock;
  App_GetSettings().LoadUser();
  CLocalizer::Get().Load(!unattended);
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
  CScopedHandle event(CreateEventW(nullptr, TRUE, FALSE, (Sys_GetUserSidText() + L"_RUN").c_str()));
  if (WaitForSingleObject(event.Get(), 0) == WAIT_OBJECT_0) return false;
  SetEvent(event.Get());
  run_event_ = std::move(event);
  interactive_ = true;
  return true;
}
