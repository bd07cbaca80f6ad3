#include "tools-app/settings/failure_report.h"

#include "base/text/format.h"
#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "base/win/windows.h"
#include "lang/lang_manager.h"
#include "tools-app/settings/app_util.h"

namespace {

// A console takes the text as it is; a file or a pipe takes it in UTF-8. Which it is, is asked
// once, as a console write that fails costs a call to the system for every line.
struct StandardStream {
  HANDLE handle;
  bool is_console;
};

StandardStream OpenStandardStream(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  if (!handle || GetFileType(handle) == FILE_TYPE_UNKNOWN) {
    AttachConsole(ATTACH_PARENT_PROCESS);
    handle = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  }
  DWORD mode = 0;
  return {handle, GetConsoleMode(handle, &mode) != 0};
}

// Each line is written whole, its own line breaks made blanks.
void WriteLines(const StandardStream& output, std::span<const WString> lines) {
  WString text;
  for (const WString& line : lines) {
    const size_t start = text.size();
    for (const WStringView piece : Str_Split(line, W("\r\n"))) {
      text.append(text.size() == start ? W("") : W(" ")).append(piece);
    }
    text += W("\r\n");
  }
  DWORD written = 0;
  if (output.is_console &&
      WriteConsoleW(output.handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr))
    return;
  const std::string bytes = Str_ToUtf8(text);
  WriteFile(output.handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

const StandardStream& StandardOutput() {
  static const StandardStream output = OpenStandardStream(STD_OUTPUT_HANDLE);
  return output;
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
  static const StandardStream output = OpenStandardStream(STD_ERROR_HANDLE);
  const WString lines[] = {WString(line)};
  WriteLines(output, lines);
}

void App_WriteStandardOutput(WStringView line) {
  const WString lines[] = {WString(line)};
  WriteLines(StandardOutput(), lines);
}

void App_WriteStandardOutputLines(std::span<const WString> lines) {
  if (!lines.empty()) WriteLines(StandardOutput(), lines);
}
