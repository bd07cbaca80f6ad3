#pragma once

#include "base/win/scoped_handle.h"
// After windows.h.
#include <commctrl.h>

#include <initializer_list>

#include "ui/window_ref.h"

using CScopedImageList = CScopedResource<HIMAGELIST, ImageList_Destroy>;
using CScopedMenu = CScopedResource<HMENU, DestroyMenu>;

// Views of the system's controls. None owns its window.

class CComboBox : public CWindowRef {
 public:
  explicit CComboBox(HWND window) : CWindowRef(window) {}

  int Count() const { return static_cast<int>(Send(CB_GETCOUNT)); }
  void Clear() const { Send(CB_RESETCONTENT); }
  int Add(std::wstring_view text, LPARAM data = 0) const;
  // Replaces the entries by the translations of these, each with its index as data. The selected
  // index stays.
  void Fill(std::initializer_list<std::wstring_view> english) const;

  // -1 when nothing is selected.
  int Selection() const { return static_cast<int>(Send(CB_GETCURSEL)); }
  void Select(int index) const { Send(CB_SETCURSEL, index); }
  std::wstring EntryText(int index) const;
  LPARAM Data(int index) const { return Send(CB_GETITEMDATA, index); }
  LPARAM SelectedData(LPARAM fallback = 0) const;
  // These select the first entry and return false when no entry matches.
  bool SelectData(LPARAM data) const;
  bool SelectText(std::wstring_view text) const;
};

class CUpDown : public CWindowRef {
 public:
  explicit CUpDown(HWND window) : CWindowRef(window) {}

  void SetRange(int low, int high) const { Send(UDM_SETRANGE32, low, high); }
  int Position() const { return static_cast<int>(Send(UDM_GETPOS32)); }
  void SetPosition(int position) const { Send(UDM_SETPOS32, 0, position); }
  CWindowRef Buddy() const { return reinterpret_cast<HWND>(Send(UDM_GETBUDDY)); }
};

class CListView : public CWindowRef {
 public:
  explicit CListView(HWND window) : CWindowRef(window) {}

  void AddExStyle(DWORD style) const { Send(LVM_SETEXTENDEDLISTVIEWSTYLE, style, style); }
  void InsertColumn(int column, std::wstring_view title, int width, int format = LVCFMT_LEFT) const;
  void SetColumnTitle(int column, std::wstring_view title) const;

  int Count() const { return static_cast<int>(Send(LVM_GETITEMCOUNT)); }
  void Clear() const { Send(LVM_DELETEALLITEMS); }
  int InsertRow(int row, std::wstring_view text, LPARAM data = 0, int image = I_IMAGENONE) const;
  void DeleteRow(int row) const { Send(LVM_DELETEITEM, row); }
  void SetCell(int row, int column, std::wstring_view text) const;
  LPARAM Data(int row) const;

  // The first selected row behind `after`, or -1.
  int Selection(int after = -1) const {
    return static_cast<int>(Send(LVM_GETNEXTITEM, after, LVNI_SELECTED));
  }
  // Selects this row alone and scrolls to it.
  void Select(int row) const;
};
