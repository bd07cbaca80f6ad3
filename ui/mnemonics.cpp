#include "ui/mnemonics.h"

#include <cwctype>
#include <vector>

#include "ui/window_ref.h"

namespace {

bool IsReachable(HWND window) { return IsWindowVisible(window) && IsWindowEnabled(window); }

BOOL CALLBACK Collect(HWND window, LPARAM windows) {
  reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
  return TRUE;
}

// A label names the control that follows it among its siblings, as in a dialog's template.
HWND ControlAfter(HWND label) {
  for (HWND next = GetWindow(label, GW_HWNDNEXT); next; next = GetWindow(next, GW_HWNDNEXT)) {
    if (IsReachable(next) && !(SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_STATIC)) return next;
  }
  return nullptr;
}

}  // namespace

wchar_t Ui_MnemonicOf(std::wstring_view text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != L'&') continue;
    if (text[i + 1] != L'&') return static_cast<wchar_t>(std::towupper(text[i + 1]));
    ++i;
  }
  return 0;
}

bool Ui_PressMnemonic(HWND root, wchar_t key) {
  key = static_cast<wchar_t>(std::towupper(key));
  std::vector<HWND> windows;
  EnumChildWindows(root, Collect, reinterpret_cast<LPARAM>(&windows));
  for (const HWND window : windows) {
    if (!IsReachable(window)) continue;
    const LRESULT code = SendMessageW(window, WM_GETDLGCODE, 0, 0);
    if (!(code & (DLGC_STATIC | DLGC_BUTTON)) || Ui_MnemonicOf(CWindowRef(window).Text()) != key)
      continue;
    const HWND target = code & DLGC_STATIC ? ControlAfter(window) : window;
    if (!target) continue;
    SetFocus(target);
    if (SendMessageW(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
      SendMessageW(target, EM_SETSEL, 0, -1);
    if (!(code & DLGC_STATIC)) SendMessageW(target, BM_CLICK, 0, 0);
    return true;
  }
  return false;
}
