#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "ui/geometry.h"

// A window that is not owned, with the calls that all windows share. It converts to HWND, and
// every call is harmless without a window.
class CWindowRef {
 public:
  CWindowRef(HWND window = nullptr) : window_(window) {}

  HWND Handle() const { return window_; }
  operator HWND() const { return window_; }

  template <typename First = int, typename Second = int>
  LRESULT Send(UINT message, First wparam = 0, Second lparam = 0) const {
    return window_ ? SendMessageW(window_, message, ToParam(wparam), ToParam(lparam)) : 0;
  }
  template <typename First = int, typename Second = int>
  bool Post(UINT message, First wparam = 0, Second lparam = 0) const {
    return window_ && PostMessageW(window_, message, ToParam(wparam), ToParam(lparam));
  }
  void PostCommand(int id, int code = 0) const { Post(WM_COMMAND, MAKEWPARAM(id, code)); }

  CWindowRef Parent() const { return GetParent(window_); }
  CWindowRef TopLevel() const { return GetAncestor(window_, GA_ROOT); }
  CWindowRef Item(int id) const { return GetDlgItem(window_, id); }
  // The direct children, in tab order.
  std::vector<CWindowRef> Children() const;
  int Id() const { return GetDlgCtrlID(window_); }
  bool IsOfClass(std::wstring_view name) const;

  std::wstring Text() const;
  void SetText(std::wstring_view text) const;
  HFONT Font() const;
  void SetFont(HFONT font) const { Send(WM_SETFONT, font, TRUE); }

  DWORD Style() const { return GetWindowLongW(window_, GWL_STYLE); }
  DWORD ExStyle() const { return GetWindowLongW(window_, GWL_EXSTYLE); }
  void ModifyStyle(DWORD remove, DWORD add) const;
  void ModifyExStyle(DWORD remove, DWORD add) const;

  // By the window's own style, whatever its parents are.
  bool IsShown() const { return Style() & WS_VISIBLE; }
  bool IsEnabled() const { return !(Style() & WS_DISABLED); }
  void Show(bool shown = true) const { ShowWindow(window_, shown ? SW_SHOWNA : SW_HIDE); }
  void Enable(bool enabled = true) const { EnableWindow(window_, enabled); }
  bool HasFocus() const { return window_ && GetFocus() == window_; }
  void Focus() const;

  bool IsChecked() const { return Send(BM_GETCHECK) == BST_CHECKED; }
  void SetChecked(bool checked) const { Send(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED); }

  RECT ClientRect() const;
  RECT ScreenRect() const;
  // In the parent's client coordinates.
  RECT Bounds() const;
  void SetBounds(const RECT& bounds) const;
  void Resize(SIZE size) const;
  POINT ToScreen(POINT point) const;
  POINT ToClient(POINT point) const;
  // Centres a top-level window on its owner, or on the screen, inside the work area.
  void Center() const;

  // Without erasing.
  void Invalidate() const;
  // Paints the window and its children at once.
  void Redraw() const;

 protected:
  HWND window_;

 private:
  template <typename T>
  static LPARAM ToParam(T value) {
    if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
      return reinterpret_cast<LPARAM>(value);
    } else {
      return static_cast<LPARAM>(value);
    }
  }
};

// The minimum tracking size that the window reports to WM_GETMINMAXINFO; none where it reports
// none.
SIZE Ui_MinimumSize(CWindowRef window);

// The module that holds the program's resources.
inline HINSTANCE Ui_Module() { return GetModuleHandleW(nullptr); }
