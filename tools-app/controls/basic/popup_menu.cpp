#include "tools-app/controls/basic/popup_menu.h"

#include "base/text/string_util.h"
#include "ui/common_controls.h"
#include "ui/draw/drawing.h"
#include "ui/translation.h"
#include "ui/window.h"

namespace {

constexpr int kColumnWidth = 23;
constexpr int kItemHeight = 22;
constexpr int kSeparatorHeight = 6;
constexpr int kTextIndent = 6;

COLORREF MenuColor() {
  return Ui_MixColors(GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT), 3);
}

COLORREF ColumnColor() { return Ui_DarkenColor(Ui_FaceColor(), 10); }

void DrawCheckMark(HDC dc, const RECT& column, COLORREF color) {
  const RECT box = Rect_Centered(column, {9, 9});
  for (int x = 0; x < 9; ++x) {
    Ui_FillRectangle(dc, Rect_At(box.left + x, box.top + 6 - std::abs(x - 3), 1, 3), color);
  }
}

// Owns a menu while it is tracked, and draws its items for that time.
class CFlatMenuOwner : public CWindow {
 public:
  explicit CFlatMenuOwner(HMENU menu) {
    CreateWith({.parent = GetActiveWindow(), .style = WS_POPUP});
    Adopt(menu);
  }

  ~CFlatMenuOwner() override {
    for (const Entry& entry : entries_) SetType(entry, entry.type, entry.data);
  }

 protected:
  MessageResult OnMessage(const WindowMessage& message) override {
    switch (message.id) {
      case WM_MEASUREITEM:
        Measure(message.Record<MEASUREITEMSTRUCT>());
        return TRUE;
      case WM_DRAWITEM:
        Draw(message.Record<DRAWITEMSTRUCT>());
        return TRUE;
      case WM_MENUCHAR:
        return FindMnemonic(reinterpret_cast<HMENU>(message.lparam), LOWORD(message.wparam));
    }
    return CWindow::OnMessage(message);
  }

 private:
  struct Entry {
    HMENU menu;
    int position;
    UINT type;
    ULONG_PTR data;
    std::wstring text;
  };

  static void SetType(const Entry& entry, UINT type, ULONG_PTR data) {
    const MENUITEMINFOW info = {
        .cbSize = sizeof(info), .fMask = MIIM_FTYPE | MIIM_DATA, .fType = type, .dwItemData = data};
    SetMenuItemInfoW(entry.menu, entry.position, TRUE, &info);
  }

  void Adopt(HMENU menu) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      wchar_t text[256] = {};
      MENUITEMINFOW info = {.cbSize = sizeof(info),
                            .fMask = MIIM_FTYPE | MIIM_DATA | MIIM_STRING | MIIM_SUBMENU,
                            .dwTypeData = text,
                            .cch = std::size(text)};
      GetMenuItemInfoW(menu, i, TRUE, &info);
      entries_.push_back({menu, i, info.fType, info.dwItemData, text});
      SetType(entries_.back(), info.fType | MFT_OWNERDRAW, entries_.size() - 1);
      if (info.hSubMenu) Adopt(info.hSubMenu);
    }
  }

  void Measure(MEASUREITEMSTRUCT& item) const {
    const Entry& entry = entries_.at(item.itemData);
    const CClientDc dc;
    const CScopedSelect font(dc, Font());
    const SIZE size = Ui_MeasureText(dc, Str_ReplaceAll(entry.text, L"\t", L"        "));
    item.itemWidth = size.cx + 2 * kColumnWidth;
    item.itemHeight =
        entry.type & MFT_SEPARATOR ? kSeparatorHeight : std::max<int>(kItemHeight, size.cy + 4);
  }

  void Draw(const DRAWITEMSTRUCT& item) const {
    const Entry& entry = entries_.at(item.itemData);
    const RECT& rect = item.rcItem;
    const RECT column = {rect.left, rect.top, rect.left + kColumnWidth, rect.bottom};
    const RECT area = {column.right + kTextIndent, rect.top, rect.right - kColumnWidth / 2,
                       rect.bottom};
    Ui_FillRectangle(item.hDC, rect, MenuColor());
    Ui_FillRectangle(item.hDC, column, ColumnColor());
    if (entry.type & MFT_SEPARATOR) {
      return Ui_FillRect3D(item.hDC, Rect_Centered(area, {Rect_Width(area), 2}), ColumnColor(),
                           ColumnColor(), MenuColor(), 0, 0.25);
    }

    const bool grayed = item.itemState & (ODS_GRAYED | ODS_DISABLED);
    const bool selected = (item.itemState & ODS_SELECTED) && !grayed;
    if (selected) {
      const COLORREF fill = GetSysColor(COLOR_HIGHLIGHT);
      Ui_DrawPanel(item.hDC, rect, {fill, fill, Ui_MixColors(fill, GetSysColor(COLOR_WINDOW), 50)});
    }
    const COLORREF color = GetSysColor(grayed     ? COLOR_GRAYTEXT
                                       : selected ? COLOR_HIGHLIGHTTEXT
                                                  : COLOR_WINDOWTEXT);
    if (item.itemState & ODS_CHECKED) DrawCheckMark(item.hDC, column, color);

    const CScopedSelect font(item.hDC, Font());
    const UINT format =
        DT_SINGLELINE | DT_VCENTER | (item.itemState & ODS_NOACCEL ? DT_HIDEPREFIX : 0);
    const size_t tab = entry.text.find(L'\t');
    Ui_DrawText(item.hDC, entry.text.substr(0, tab), area, format, color);
    if (tab != std::wstring::npos) {
      Ui_DrawText(item.hDC, entry.text.substr(tab + 1), area, format | DT_RIGHT, color);
    }
  }

  // The system cannot read the mnemonics of owner-drawn items.
  LRESULT FindMnemonic(HMENU menu, wchar_t key) const {
    for (const Entry& entry : entries_) {
      if (entry.menu == menu &&
          Str_FindNoCase(entry.text, std::wstring{L'&', key}) != std::wstring::npos) {
        return MAKELRESULT(entry.position, MNC_EXECUTE);
      }
    }
    return MAKELRESULT(0, MNC_IGNORE);
  }

  std::vector<Entry> entries_;
};

}  // namespace

int App_TrackPopupMenu(HMENU menu, std::optional<POINT> point) {
  if (!menu) return 0;
  if (!point) GetCursorPos(&point.emplace());
  const CFlatMenuOwner owner(menu);
  return TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD, point->x, point->y, 0, owner,
                        nullptr);
}

int Ui_TrackResourceMenu(int menu_id, std::optional<POINT> point,
                         const std::function<void(HMENU)>& prepare) {
  const CScopedMenu bar(LoadMenuW(Ui_Module(), MAKEINTRESOURCEW(menu_id)));
  const HMENU popup = GetSubMenu(bar.Get(), 0);
  if (!popup) return 0;
  Ui_TranslateMenu(popup);
  if (prepare) prepare(popup);
  return App_TrackPopupMenu(popup, point);
}

void Ui_EnableMenuItem(HMENU menu, int command, bool enabled) {
  EnableMenuItem(menu, command, enabled ? MF_ENABLED : MF_GRAYED);
}

void Ui_CheckMenuItem(HMENU menu, int command, bool checked) {
  CheckMenuItem(menu, command, checked ? MF_CHECKED : MF_UNCHECKED);
}
