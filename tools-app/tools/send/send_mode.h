#pragma once

#include "net/wrl_types.h"
#include "tools-app/settings/settings_tree.h"

// Stored in the settings. Any other value means kHttp.
enum class SendMode { kMailClientDialog, kMailClient, kSmtp, kFtp, kHttp };

// How an HTTP upload reaches its server.
inline WrlAccessType Set_LoadProxyAccess(const CSettingsTree& settings) {
  if (settings.GetBool(kKeySendPROXYDirect)) return WrlAccessType::kDirect;
  return settings.GetBool(kKeySendPROXYUseIE) ? WrlAccessType::kSystem : WrlAccessType::kProxy;
}

inline void Set_SaveProxyAccess(WrlAccessType access, CSettingsTree& settings) {
  settings.SetInt(kKeySendPROXYDirect, access == WrlAccessType::kDirect);
  settings.SetInt(kKeySendPROXYUseIE, access == WrlAccessType::kSystem);
}
