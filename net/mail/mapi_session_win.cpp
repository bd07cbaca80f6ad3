#include "net/mail/mapi_session.h"

#include "base/text/unicode.h"
#include "base/win/registry_key.h"
#include "base/win/scoped_handle.h"
#include "net/wrl_errors.h"

namespace {

using InitializeFunction = HRESULT(WINAPI*)(void*);
using UninitializeFunction = void(WINAPI*)();
using FreeBufferFunction = ULONG(WINAPI*)(void*);

// The one number in the range of Simple MAPI's errors that it does not define.
constexpr ULONG kUndefinedError = 7;

ErrCode FromMapiResult(ULONG result) {
  if (result == SUCCESS_SUCCESS) return kOk;
  if (result == MAPI_USER_ABORT) return kErrNetCancelled;
  if (result == kUndefinedError || result > MAPI_E_NOT_SUPPORTED) return kErrNetMapiFailure;
  return Net_MakeError(kNetMapiCodeBase + result);
}

std::string GetDefaultProfile() {
  char name[MAX_PATH];
  DWORD size = sizeof(name);
  const LSTATUS status = RegGetValueA(
      HKEY_CURRENT_USER,
      R"(Software\Microsoft\Windows NT\CurrentVersion\Windows Messaging Subsystem\Profiles)",
      "DefaultProfile", RRF_RT_REG_SZ, nullptr, name, &size);
  return status == ERROR_SUCCESS ? name : "";
}

// The library of the default mail client: the user's choice before the machine's, and its
// DLLPathEx before its DLLPath.
WString ClientLibrary() {
  const WString clients = L"Software\\Clients\\Mail";
  for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    const std::optional<WString> name = CRegistryKey::OpenToRead(root, clients).ReadText(L"");
    if (!name || name->empty()) continue;
    const CRegistryKey client =
        CRegistryKey::OpenToRead(HKEY_LOCAL_MACHINE, clients + L"\\" + *name);
    for (const wchar_t* value : {L"DLLPathEx", L"DLLPath"}) {
      if (std::optional<WString> path = client.ReadText(value); path && !path->empty())
        return std::move(*path);
    }
  }
  return {};
}

// MAPI32 has the Unicode call whether the client has it or not, and gives a client without it
// the message in the code page; so the client's own library is asked, without running it.
bool ClientHasUnicodeCall() {
  const WString path = ClientLibrary();
  if (path.empty()) return false;
  const CScopedLibrary client(LoadLibraryExW(path.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES));
  return client && GetProcAddress(client.Get(), "MAPISendMailW") != nullptr;
}

}  // namespace

CMapiSession::~CMapiSession() {
  if (session_) {
    if (const auto logoff = Sys_GetFunction<LPMAPILOGOFF>(library_, "MAPILogoff")) {
      logoff(*session_, 0, 0, 0);
    }
  }
  if (initialised_) {
    if (const auto end = Sys_GetFunction<UninitializeFunction>(library_, "MAPIUninitialize")) end();
  }
}

ErrCode CMapiSession::Load() {
  // Without a default client, MAPI32 would ask the user for one, or look for one elsewhere, in a
  // window that a run from the command line never shows.
  if (GetProfileIntW(L"MAIL", L"MAPI", 0) == 0 || ClientLibrary().empty())
    return kErrNetMapiNotInstalled;
  CScopedLibrary library = Sys_LoadSystemLibrary(L"MAPI32.DLL");
  if (!library) {
    return GetLastError() == ERROR_MOD_NOT_FOUND ? kErrNetMapiNotInstalled : kErrNetMapiNotLoaded;
  }
  logon_ = Sys_GetFunction<LPMAPILOGON>(library.Get(), "MAPILogon");
  send_mail_ = Sys_GetFunction<LPMAPISENDMAIL>(library.Get(), "MAPISendMail");
  if (!logon_ || !send_mail_ || !GetProcAddress(library.Get(), "MAPISendDocuments")) {
    return kErrNetMapiCorrupted;
  }
  if (ClientHasUnicodeCall())
    send_mail_unicode_ = Sys_GetFunction<SendMailUnicode>(library.Get(), "MAPISendMailW");
  // Never freed: a mail client may go on working on threads of its own.
  library_ = library.Detach();
  return kOk;
}

ErrCode CMapiSession::Logon() {
  RETURN_IF_FAILED(Load());
  const auto initialize = Sys_GetFunction<InitializeFunction>(library_, "MAPIInitialize");
  initialised_ = initialize && SUCCEEDED(initialize(nullptr));

  constexpr FLAGS kFlags = MAPI_LOGON_UI | MAPI_NEW_SESSION;
  LHANDLE session = 0;
  if (logon_(0, GetDefaultProfile().data(), nullptr, kFlags, 0, &session) != SUCCESS_SUCCESS) {
    RETURN_IF_FAILED(FromMapiResult(logon_(0, nullptr, nullptr, kFlags, 0, &session)));
  }
  session_ = session;
  return kOk;
}

// The address book is asked in the code page: a name beyond it is not in the book.
std::optional<MapiRecipient> CMapiSession::Resolve(const CMailAddress& entry) const {
  const WString& name = entry.display_name;
  const std::string ansi_name = Str_WideToAnsi(name);
  const bool in_code_page = Str_AnsiToWide(ansi_name) == name;
  if (entry.address.empty()) {
    return name.empty() || !in_code_page ? std::nullopt : LookUp(entry.kind, ansi_name);
  }
  if (!entry.IsUsable()) return std::nullopt;
  // The address decides: the address book may know someone else of that name.
  const WString address = Str_AnsiToWide(entry.address);
  return LookUp(entry.kind, entry.address)
      .value_or(MapiRecipient{entry.kind, name.empty() ? address : name, L"SMTP:" + address});
}

std::optional<MapiRecipient> CMapiSession::LookUp(WrlAddressKind kind, std::string name) const {
  const auto resolve = Sys_GetFunction<LPMAPIRESOLVENAME>(library_, "MAPIResolveName");
  const auto free_buffer = Sys_GetFunction<FreeBufferFunction>(library_, "MAPIFreeBuffer");
  MapiRecipDesc* found = nullptr;
  if (!resolve || !free_buffer ||
      resolve(*session_, 0, name.data(), 0, 0, &found) != SUCCESS_SUCCESS || !found) {
    return std::nullopt;
  }
  std::optional<MapiRecipient> recipient;
  if (found->lpszAddress && *found->lpszAddress) {
    const bool named = found->lpszName && *found->lpszName;
    recipient = {kind, Str_AnsiToWide(named ? found->lpszName : found->lpszAddress),
                 Str_AnsiToWide(found->lpszAddress)};
  }
  free_buffer(found);
  return recipient;
}

ErrCode CMapiSession::SendMail(MapiMessage* message, bool with_dialog) const {
  return FromMapiResult(send_mail_(*session_, 0, message, with_dialog ? MAPI_DIALOG : 0, 0));
}

ErrCode CMapiSession::SendMail(MapiMessageW* message, bool with_dialog) const {
  if (!send_mail_unicode_) return kErrNetNotSupported;
  return FromMapiResult(
      send_mail_unicode_(*session_, 0, message, with_dialog ? MAPI_DIALOG : 0, 0));
}
