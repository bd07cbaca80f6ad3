#pragma once

#include <optional>

#include "base/error.h"
#include "base/win/windows.h"
#include "net/mail/mail_address.h"

// Needs the Windows types.
#include <mapi.h>

struct MapiRecipient {
  WrlAddressKind kind;  // the values are those of MAPI_ORIG, MAPI_TO and MAPI_CC
  std::string name;
  std::string address;
};

// A Simple MAPI session with the user's default profile.
class CMapiSession {
 public:
  CMapiSession() = default;
  CMapiSession(const CMapiSession&) = delete;
  CMapiSession& operator=(const CMapiSession&) = delete;
  ~CMapiSession();

  ErrCode Logon();
  // Nothing for an entry that has no usable address and that the address book does not know.
  std::optional<MapiRecipient> Resolve(const CMailAddress& entry) const;
  ErrCode SendMail(MapiMessage* message, bool with_dialog) const;

 private:
  ErrCode Load();
  std::optional<MapiRecipient> LookUp(WrlAddressKind kind, std::string name) const;

  HMODULE library_ = nullptr;
  LPMAPILOGON logon_ = nullptr;
  LPMAPISENDMAIL send_mail_ = nullptr;
  bool initialised_ = false;
  std::optional<LHANDLE> session_;
};
