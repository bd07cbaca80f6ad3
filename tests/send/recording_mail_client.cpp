// A Simple MAPI mail client that writes the message to "mail.txt" in the current folder, and
// answers with the number in the environment variable MAIL_CLIENT_RESULT. It takes a message in
// Unicode, written in UTF-8, unless built with CODE_PAGE_ONLY; in the code page, written so.
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "base/text/unicode.h"
#include "base/win/windows.h"
#include "net/mail/mapi_session.h"

// Needs the Windows types.
#include <mapi.h>

#define EXPORTED extern "C" __declspec(dllexport) ULONG WINAPI

EXPORTED MAPILogon(ULONG_PTR, LPSTR, LPSTR, FLAGS, ULONG, LPLHANDLE session) {
  *session = 1;
  return SUCCESS_SUCCESS;
}

EXPORTED MAPILogoff(LHANDLE, ULONG_PTR, FLAGS, ULONG) { return SUCCESS_SUCCESS; }

EXPORTED MAPIFreeBuffer(void*) { return SUCCESS_SUCCESS; }

// The address book knows one person.
EXPORTED MAPIResolveName(LHANDLE, ULONG_PTR, LPSTR name, FLAGS, ULONG, lpMapiRecipDesc* found) {
  static char known_name[] = "Ann";
  static char known_address[] = "SMTP:ann@book.test";
  static MapiRecipDesc known = {.lpszName = known_name, .lpszAddress = known_address};
  if (std::strcmp(name, known_name) != 0) return MAPI_E_UNKNOWN_RECIPIENT;
  *found = &known;
  return SUCCESS_SUCCESS;
}

namespace {

std::string Text(const char* text) { return text ? text : ""; }
[[maybe_unused]] std::string Text(const wchar_t* text) { return text ? Str_ToUtf8(text) : ""; }

template <typename Message>
ULONG Record(const Message* message, FLAGS flags) {
  std::ofstream record("mail.txt", std::ios::binary);
  record << "flags " << flags << "\nsubject " << Text(message->lpszSubject) << "\nbody "
         << Text(message->lpszNoteText) << '\n';
  for (ULONG i = 0; i < message->nRecipCount; ++i) {
    const auto& recipient = message->lpRecips[i];
    record << "recipient " << recipient.ulRecipClass << ' ' << Text(recipient.lpszName) << " "
           << Text(recipient.lpszAddress) << '\n';
  }
  for (ULONG i = 0; i < message->nFileCount; ++i) {
    const auto& file = message->lpFiles[i];
    record << "file " << Text(file.lpszFileName) << ' '
           << std::ifstream(file.lpszPathName, std::ios::binary).rdbuf() << '\n';
  }
  const char* result = std::getenv("MAIL_CLIENT_RESULT");
  return result ? std::atoi(result) : SUCCESS_SUCCESS;
}

}  // namespace

EXPORTED MAPISendMail(LHANDLE, ULONG_PTR, lpMapiMessage message, FLAGS flags, ULONG) {
  return Record(message, flags);
}

#ifndef CODE_PAGE_ONLY
EXPORTED MAPISendMailW(LHANDLE, ULONG_PTR, MapiMessageW* message, FLAGS flags, ULONG) {
  return Record(message, flags);
}
#endif
