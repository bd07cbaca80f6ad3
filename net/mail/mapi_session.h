#pragma once

#include <optional>

#include "base/error.h"
#include "base/win/windows.h"
#include "net/mail/mail_address.h"

// Needs the Windows types.
#include <mapi.h>

// The Unicode forms of Simple MAPI's records, which a mail client may take besides the code
// page's: the fields follow those of MapiRecipDesc, MapiFileDesc and MapiMessage.
struct MapiRecipDescW {
  ULONG ulReserved;
  ULONG ulRecipClass;
  PWSTR lpszName;
  PWSTR lpszAddress;
  ULONG ulEIDSize;
  LPVOID lpEntryID;
};

struct MapiFileDescW {
  ULONG ulReserved;
  ULONG flFlags;
  ULONG nPosition;
  PWSTR lpszPathName;
  PWSTR lpszFileName;
  LPVOID lpFileType;
};

struct MapiMessageW {
  ULONG ulReserved;
  PWSTR lpszSubject;
  PWSTR lpszNoteText;
  PWSTR lpszMessageType;
  PWSTR lpszDateReceived;
  PWSTR lpszConversationID;
  FLAGS flFlags;
  MapiRecipDescW* lpOriginator;
  ULONG nRecipCount;
  MapiRecipDescW* lpRecips;
  ULONG nFileCount;
  MapiFileDescW* lpFiles;
};

struct MapiRecipient {
  WrlAddressKind kind;  // the values are those of MAPI_ORIG, MAPI_TO and MAPI_CC
  WString name;
  WString address;
};

// A Simple MAPI session with the user's default profile.
class CMapiSession {
 public:
  CMapiSession() = default;
  CMapiSession(const CMapiSession&) = delete;
  CMapiSession& operator=(const CMapiSession&) = delete;
  ~CMapiSession();

  ErrCode Logon();
  // Whether the default mail client takes a message in Unicode. One that does not gets it in the
  // code page.
  bool TakesUnicode() const { return send_mail_unicode_ != nullptr; }
  // Nothing for an entry that has no usable address and that the address book does not know.
  std::optional<MapiRecipient> Resolve(const CMailAddress& entry) const;
  ErrCode SendMail(MapiMessage* message, bool with_dialog) const;
  ErrCode SendMail(MapiMessageW* message, bool with_dialog) const;

 private:
  using SendMailUnicode = ULONG(WINAPI*)(LHANDLE, ULONG_PTR, MapiMessageW*, FLAGS, ULONG);

  ErrCode Load();
  std::optional<MapiRecipient> LookUp(WrlAddressKind kind, std::string name) const;

  HMODULE library_ = nullptr;
  LPMAPILOGON logon_ = nullptr;
  LPMAPISENDMAIL send_mail_ = nullptr;
  SendMailUnicode send_mail_unicode_ = nullptr;
  bool initialised_ = false;
  std::optional<LHANDLE> session_;
};
