// Lets the end-to-end tests look at and work the windows of another process. It reads one request
// a line, with tabs between the fields, and ends each answer with a line holding ".".

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>

#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "base/win/scoped_handle.h"
#include "ui/window_ref.h"

namespace {

constexpr UINT kPatience = 5000;

HWND ToWindow(std::wstring_view text) {
  return reinterpret_cast<HWND>(std::stoll(std::wstring(text)));
}

std::wstring OnOneLine(std::wstring_view text) {
  return Str_ReplaceAll(Str_ReplaceAll(Str_ReplaceAll(text, L"\r", L""), L"\n", L"\\n"), L"\t",
                        L" ");
}

// GetWindowText does not ask the controls of another process. The length is asked first: a list
// of many outcomes holds far more than a title does.
std::wstring TextOf(HWND window) {
  DWORD_PTR length = 0;
  SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, kPatience, &length);
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                      SMTO_NORMAL, kPatience, &copied);
  text.resize(std::min<size_t>(copied, length));
  return OnOneLine(text);
}

// With a non-zero `hidden_too`, also a window that is not visible.
BOOL CALLBACK Describe(HWND handle, LPARAM hidden_too) {
  const CWindowRef window = handle;
  if (!hidden_too && !IsWindowVisible(window)) return TRUE;
  const RECT rect = window.ScreenRect();
  std::cout << reinterpret_cast<intptr_t>(handle) << '\t' << window.Id() << '\t'
            << window.IsEnabled() << '\t' << rect.left << '\t' << rect.top << '\t' << rect.right
            << '\t' << rect.bottom << '\t' << Str_ToUtf8(TextOf(window)) << '\n';
  return TRUE;
}

// The name of the program that made the window, without its folder and extension.
std::wstring ProgramOf(HWND window) {
  DWORD id = 0;
  GetWindowThreadProcessId(window, &id);
  const CScopedHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
  wchar_t path[MAX_PATH] = {};
  DWORD length = std::size(path);
  if (!process || !QueryFullProcessImageNameW(process.Get(), 0, path, &length)) return {};
  return std::filesystem::path(path).stem().wstring();
}

// The visible top-level windows of the programs named, so that the windows of other programs on
// the same desktop are never taken for those of the program under test.
void DescribeWindowsOf(const std::vector<std::wstring_view>& programs) {
  EnumWindows(
      [](HWND handle, LPARAM names) {
        const auto& wanted = *reinterpret_cast<const std::vector<std::wstring_view>*>(names);
        const std::wstring program = ProgramOf(handle);
        if (std::ranges::any_of(wanted, [&](auto name) { return Str_EqualsNoCase(name, program); }))
          Describe(handle, 0);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&programs));
}

// The window that has the keyboard focus in the thread of `window`.
HWND FocusOf(HWND window) {
  GUITHREADINFO info = {sizeof(info)};
  GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
  return info.hwndFocus;
}

// Types chords such as "17+9" (Ctrl+Tab) as the keyboard would, to the window's top level: the
// keys of a chord go down in order and up in reverse.
void Type(HWND window, const std::vector<std::wstring_view>& chords) {
  SetForegroundWindow(GetAncestor(window, GA_ROOT));
  for (const std::wstring_view chord : chords) {
    std::vector<INPUT> inputs;
    for (const std::wstring_view key : Str_Split(chord, L"+", true)) {
      INPUT input = {INPUT_KEYBOARD};
      input.ki.wVk = static_cast<WORD>(std::stoi(std::wstring(key)));
      inputs.push_back(input);
    }
    for (size_t i = inputs.size(); i-- > 0;) {
      inputs.push_back(inputs[i]);
      inputs.back().ki.dwFlags = KEYEVENTF_KEYUP;
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  }
}

// Types text as the keyboard would, a character at a time, to the window that has the focus.
void TypeText(HWND window, std::wstring_view text) {
  SetForegroundWindow(GetAncestor(window, GA_ROOT));
  std::vector<INPUT> inputs;
  for (const wchar_t character : text) {
    INPUT input = {INPUT_KEYBOARD};
    input.ki.wScan = character;
    input.ki.dwFlags = KEYEVENTF_UNICODE;
    inputs.push_back(input);
    input.ki.dwFlags |= KEYEVENTF_KEYUP;
    inputs.push_back(input);
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// The text on the clipboard, on one line; "empty" empties it first.
void ServeClipboard(const std::vector<std::wstring_view>& fields) {
  for (int tries = 0; !OpenClipboard(nullptr); ++tries) {
    if (tries == 100) return;
    Sleep(10);
  }
  if (fields.size() > 1 && fields[1] == L"empty") EmptyClipboard();
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
      std::cout << Str_ToUtf8(OnOneLine(text));
      GlobalUnlock(data);
    }
  }
  std::cout << '\n';
  CloseClipboard();
}

void Serve(const std::vector<std::wstring_view>& fields) {
  const std::wstring_view verb = fields.at(0);
  if (verb == L"windows") return DescribeWindowsOf({fields.begin() + 1, fields.end()});
  if (verb == L"clipboard") return ServeClipboard(fields);

  const CWindowRef window = ToWindow(fields.at(1));
  const auto number = [&](size_t index) { return std::stoll(std::wstring(fields.at(index))); };
  if (verb == L"children") {
    EnumChildWindows(window, Describe, 0);
  } else if (verb == L"describe") {
    Describe(window, 0);
  } else if (verb == L"client") {
    RECT client = window.ClientRect();
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    std::cout << client.left << '\t' << client.top << '\t' << client.right << '\t' << client.bottom
              << '\n';
  } else if (verb == L"focus") {
    if (const HWND focus = FocusOf(window)) Describe(focus, 1);
  } else if (verb == L"keys") {
    Type(window, {fields.begin() + 2, fields.end()});
  } else if (verb == L"characters") {
    TypeText(window, fields.at(2));
  } else if (verb == L"post") {
    window.Post(number(2), number(3), number(4));
  } else if (verb == L"send") {
    std::cout << window.Send(number(2), number(3), number(4)) << '\n';
  } else if (verb == L"line") {
    // The first line of an edit control, as a program may ask it of another's.
    wchar_t line[1024] = {std::size(line) - 1};
    const LRESULT length = window.Send(EM_GETLINE, 0, line);
    std::cout << Str_ToUtf8(OnOneLine(std::wstring_view(line, length))) << '\n';
  } else if (verb == L"text") {
    window.Send(WM_SETTEXT, 0, std::wstring(fields.at(2)).c_str());
  } else if (verb == L"move") {
    window.SetBounds(Rect_At(number(2), number(3), number(4), number(5)));
  } else if (verb == L"command") {
    window.Parent().Post(WM_COMMAND, MAKEWPARAM(window.Id(), number(2)), window.Handle());
  } else if (verb == L"click-then-key") {
    // The key comes behind the click, before what the click has its window post in turn.
    const CWindowRef root = GetAncestor(window.Handle(), GA_ROOT);
    window.Parent().Post(WM_COMMAND, MAKEWPARAM(window.Id(), BN_CLICKED), window.Handle());
    root.Post(WM_KEYDOWN, number(2), 1);
    root.Post(WM_KEYUP, number(2), 0xC0000001);
  } else if (verb == L"tool") {
    // As a toolbar reports a click on one of its buttons.
    window.Parent().Post(WM_COMMAND, MAKEWPARAM(number(2), 0), window.Handle());
  }
}

}  // namespace

int main() {
  for (std::string line; std::getline(std::cin, line);) {
    const std::wstring request = Str_Utf8ToUtf16(line);
    Serve(Str_Split(request, L"\t", true));
    std::cout << '.' << std::endl;
  }
}
