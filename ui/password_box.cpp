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

LRESULT CALLBACK GuardProcedure(HWND window, UINT id, WPARAM wparam, LPARAM lparam,
                                UINT_PTR subclass, DWORD_PTR) {
  if (CopiesOrCuts(id, wparam) && Ui_IsPasswordBox(window)) return 0;
  if (id == WM_NCDESTROY) RemoveWindowSubclass(window, GuardProcedure, subclass);
  return DefSubclassProc(window, id, wparam, lparam);
}

}  // namespace

bool Ui_IsPasswordBox(HWND window) {
  return CWindowRef(window).IsOfClass(L"Edit") && (GetWindowLongW(window, GWL_STYLE) & ES_PASSWORD);
}

void Ui_GuardPasswordBox(HWND edit) { SetWindowSubclass(edit, GuardProcedure, 0, 0); }
