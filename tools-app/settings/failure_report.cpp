#include "tools-app/settings/failure_report.h"

#include "base/text/format.h"
#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "base/win/windows.h"
#include "lang/lang_manager.h"
#include "tools-app/settings/app_util.h"

namespace {

HANDLE OpenStandardStream(DWORD which) {
  const HANDLE inherited = GetStdHandle(which);
  if (inherited && GetFileType(inherited) != FILE_TYPE_UNKNOWN) return inherited;
  AttachConsole(ATTACH_PARENT_PROCESS);
  return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

void WriteLine(HANDLE output, WStringView line) {
  WString text;
  for (const WStringView piece : Str_Split(line, W("\r\n"))) {
    text.append(text.empty() ? W("") : W(" ")).append(piece);
  }
  text += W("\r\n");
  DWORD written = 0;
  if (WriteConsoleW(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr))
    return;
  const std::string bytes = Str_ToUtf8(text);
  WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace

WString App_DescribeFailure(WStringView subject, ErrCode code, WStringView details) {
  WString text(Str_Trim(App_GetErrorText(code)));
  if (text.empty()) text = Lang_Translate(W("Unknown code")) + Str_Format(W(": 0x%08X"), code);
  if (!details.empty()) text += (text.ends_with('.') ? W(" ") : W(". ")) + WString(details);
  return subject.empty() ? text : Str_Format(W("%s: %s"), subject, text);
}

WString App_KeyedFileSubject(WStringView key, WStringView file) {
  return Str_Format(W("%s: %s"), key, file);
}

WStringView App_SubjectKey(WStringView subject) { return subject.substr(0, subject.find(W(": "))); }

WString App_PageSubject(WStringView path, uint32_t page) {
  return Str_Format(W("%s, page %u"), path, page + 1);
}

void App_WriteStandardError(WStringView line) {
  static const HANDLE output = OpenStandardStream(STD_ERROR_HANDLE);
  WriteLine(output, line);
}

void App_WriteStandardOutput(WStringView line) {
  static const HANDLE output = OpenStandardStream(STD_OUTPUT_HANDLE);
  WriteLine(output, line);
}
