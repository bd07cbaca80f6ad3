#include "ui/password_box.h"

#include "ui/window_ref.h"

#include <commctrl.h>

namespace {

bool IsDown(int key) { return GetKeyState(key) < 0; }

// Ctrl+Insert copies and Shift+Delete cuts; Shift+Insert, which pastes, stays.
bool CopiesOrCuts(UINT id, WPARAM key) {
  if (id == WM_COPY || id == WM_CUT) return true;
  if (id != WM_KEYDOWN) return false;
  return (key == VK_INSERT && IsDown(VK_CONTROL) && !IsDown(VK_SHIFT)) ||
         (key == VK_DELETE && IsDown(VK_SHIFT));
}

// Reads of the program's own, which a question that another thread sent may surround: the
// program answers a worker's request by a dialog inside that request.
thread_local int own_reads = 0;

// Sent by another thread, and so perhaps by another program, as a screen reader sends it.
bool IsAskedFromOutside(UINT id) {
  return (id == WM_GETTEXT || id == WM_GETTEXTLENGTH || id == EM_GETLINE) && own_reads == 0 &&
         InSendMessageEx(nullptr) != ISMEX_NOSEND;
}

LRESULT CALLBACK GuardProcedure(HWND window, UINT id, WPARAM wparam, LPARAM lparam,
                                UINT_PTR subclass, DWORD_PTR) {
  if (CopiesOrCuts(id, wparam) && Ui_IsPasswordBox(window)) return 0;
  if (IsAskedFromOutside(id) && Ui_IsPasswordBox(window)) {
    if (id == WM_GETTEXT && wparam > 0) *reinterpret_cast<wchar_t*>(lparam) = L'\0';
    return 0;
  }
  if (id == WM_NCDESTROY) RemoveWindowSubclass(window, GuardProcedure, subclass);
  return DefSubclassProc(window, id, wparam, lparam);
}

}  // namespace

bool Ui_IsPasswordBox(HWND window) {
  return CWindowRef(window).IsOfClass(L"Edit") && (GetWindowLongW(window, GWL_STYLE) & ES_PASSWORD);
}

void Ui_GuardPasswordBox(HWND edit) { SetWindowSubclass(edit, GuardProcedure, 0, 0); }

std::wstring Ui_ReadWindowText(HWND window) {
  ++own_reads;
  std::wstring text(GetWindowTextLengthW(window), L'\0');
  text.resize(GetWindowTextW(window, text.data(), static_cast<int>(text.size()) + 1));
  --own_reads;
  return text;
}
