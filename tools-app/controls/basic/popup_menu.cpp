#include "tools-app/controls/basic/popup_menu.h"

#include <mutex>

#include "base/text/string_util.h"
#include "resources/pdfkorrin3/icons.h"
#include "resources/pdfkorrin3/lists.h"
#include "tools-app/controls/basic/menu_window_skin.h"
#include "ui/common_controls.h"
#include "ui/draw/drawing.h"
#include "ui/draw/icons.h"
#include "ui/draw/menu_colors.h"
#include "ui/translation.h"
#include "ui/window.h"

namespace {

constexpr SIZE kButtonSize = {22, 22};
constexpr int kImageSize = 16;
constexpr int kItemHeight = 22;
constexpr int kSeparatorHeight = 6;
constexpr int kTextIndent = 4;
constexpr wchar_t kMenuWindowClass[] = L"#32768";
// The command bar's style bit that draws a selected item's icon on its shadow, not beside it.
constexpr DWORD kShadowUnderIcon = 0x10000000;

// The images of the commands that have one, wherever their menu is.
constexpr std::pair<int, int> kMenuImages[] = {
    {ID_INPUT_ADD_FILES, IDI_DOCUMENT},       {ID_INPUT_ADD_FOLDER, IDI_OPEN_FILE},
    {ID_INPUT_REMOVE_SELECTED, IDI_CANCEL},   {ID_DOCUMENTS_REMOVE, IDI_CANCEL},
    {ID_INPUT_START_IMPORT, IDI_SCAN_SOURCE}, {ID_VIEW_PAGE_RANGES, IDI_PAGE_RANGES}};

HICON ImageOf(UINT command) {
  const auto* image =
      std::ranges::find(kMenuImages, static_cast<int>(command), &std::pair<int, int>::first);
  return image == std::end(kMenuImages) ? nullptr : Ui_GetIcon(image->second, kImageSize);
}

std::mutex& OpenerLock() {
  static std::mutex lock;
  return lock;
}

RECT& Opener() {
  static RECT opener = {};
  return opener;
}

RECT TakeOpener() {
  const std::scoped_lock guard(OpenerLock());
  return std::exchange(Opener(), RECT{});
}

void DrawCheckMark(HDC dc, const RECT& column, COLORREF color) {
  const RECT box = Rect_Centered(column, {9, 9});
  for (int x = 0; x < 9; ++x) {
    Ui_FillRectangle(dc, Rect_At(box.left + x, box.top + 6 - std::abs(x - 3), 1, 3), color);
  }
}

// Tracks the program's pop-up menus and draws their items; while it tracks one, every menu window
// that opens gets the program's frame.
class CFlatCommandBar : public CWindow {
 public:
  explicit CFlatCommandBar(HMENU menu) {
    CreateWith({.parent = GetActiveWindow(), .style = WS_POPUP});
    Ui_ApplyRebarColors(window_);
    Adopt(menu);
  }

  ~CFlatCommandBar() override {
    for (const Entry& entry : entries_) SetType(entry, entry.type, entry.data);
  }

  int Track(HMENU menu, POINT point);
  void OnMenuCreated(HWND menu);
  void OnMenuDestroyed(HWND menu) {
    std::erase_if(skins_, [&](const auto& skin) { return *skin == menu; });
  }

 protected:
  MessageResult OnMessage(const WindowMessage& message) override {
    switch (message.id) {
      case WM_MEASUREITEM:
        Measure(message.Record<MEASUREITEMSTRUCT>());
        return TRUE;
      case WM_DRAWITEM:
        DrawMenuItem(message.Record<DRAWITEMSTRUCT>());
        return TRUE;
      case WM_MENUCHAR:
        return FindMnemonic(reinterpret_cast<HMENU>(message.lparam), LOWORD(message.wparam));
      case WM_SETTINGCHANGE:
        Ui_UpdateMenuColors();
        break;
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
    HICON image;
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
                            .fMask = MIIM_FTYPE | MIIM_DATA | MIIM_STRING | MIIM_SUBMENU | MIIM_ID,
                            .dwTypeData = text,
                            .cch = std::size(text)};
      GetMenuItemInfoW(menu, i, TRUE, &info);
      entries_.push_back({menu, i, info.fType, info.dwItemData, text,
                          info.hSubMenu ? nullptr : ImageOf(info.wID)});
      SetType(entries_.back(), info.fType | MFT_OWNERDRAW, entries_.size() - 1);
      if (info.hSubMenu) Adopt(info.hSubMenu);
    }
  }

  void Measure(MEASUREITEMSTRUCT& item) const {
    const Entry& entry = entries_.at(item.itemData);
    const CClientDc dc;
    const CScopedSelect font(dc, Font());
    const SIZE size = Ui_MeasureText(dc, Str_ReplaceAll(entry.text, L"\t", L"        "));
    item.itemWidth = size.cx + 2 * (kButtonSize.cx + 1) + kTextIndent;
    item.itemHeight =
        entry.type & MFT_SEPARATOR ? kSeparatorHeight : std::max<int>(kItemHeight, size.cy + 4);
  }

  void DrawMenuItem(const DRAWITEMSTRUCT& item) const;
  void DrawImage(const DRAWITEMSTRUCT& item, HICON image, bool grayed, bool selected) const;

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
  std::vector<std::unique_ptr<CMenuWindowSkin>> skins_;
  bool keyboard_cues_ = false;
};

using CScopedHook = CScopedResource<HHOOK, UnhookWindowsHookEx>;

// The command bar that tracks a menu on this thread, if any.
thread_local CFlatCommandBar* t_tracking = nullptr;

LRESULT CALLBACK Ui_MenuCreateHook(int code, WPARAM wparam, LPARAM lparam) {
  if (code < 0) return CallNextHookEx(nullptr, code, wparam, lparam);
  const CWindowRef window(reinterpret_cast<HWND>(wparam));
  if (t_tracking && window.IsOfClass(kMenuWindowClass)) {
    if (code == HCBT_CREATEWND) t_tracking->OnMenuCreated(window);
    if (code == HCBT_DESTROYWND) t_tracking->OnMenuDestroyed(window);
  }
  return 0;
}

int CFlatCommandBar::Track(HMENU menu, POINT point) {
  keyboard_cues_ = !(Send(WM_QUERYUISTATE) & UISF_HIDEACCEL);
  t_tracking = this;
  CScopedHook hook(SetWindowsHookExW(WH_CBT, Ui_MenuCreateHook, nullptr, GetCurrentThreadId()));
  const int chosen =
      TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, 0, window_, nullptr);
  hook.Reset();
  t_tracking = nullptr;
  skins_.clear();
  TakeOpener();
  return chosen;
}

void CFlatCommandBar::OnMenuCreated(HWND menu) {
  const MenuColors colors = Ui_MenuColors();
  auto skin = std::make_unique<CMenuWindowSkin>(
      CMenuWindowSkin::Look{TakeOpener(), colors.border, colors.background, colors.column});
  if (!skin->Subclass(menu)) return;
  skins_.push_back(std::move(skin));
  SetWindowPos(menu, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CFlatCommandBar::DrawMenuItem(const DRAWITEMSTRUCT& item) const {
  const Entry& entry = entries_.at(item.itemData);
  const MenuColors colors = Ui_MenuColors();
  const RECT& rect = item.rcItem;
  const RECT column = {rect.left, rect.top, rect.left + kButtonSize.cx + 1, rect.bottom};
  const RECT area = {column.right, rect.top, rect.right, rect.bottom};
  const bool grayed = item.itemState & (ODS_GRAYED | ODS_DISABLED);
  const bool selected = (item.itemState & ODS_SELECTED) && item.itemID != static_cast<UINT>(-1);
  if (selected && !grayed) {
    Ui_DrawPanel(item.hDC, rect,
                 {colors.selection_fill, colors.selection_fill, colors.selection_border});
  } else {
    Ui_FillRectangle(item.hDC, column, colors.column);
    Ui_FillRectangle(item.hDC, area, colors.background);
  }
  if (entry.type & MFT_SEPARATOR) {
    return Ui_FillRect3D(item.hDC, Rect_Centered(area, {Rect_Width(area), 2}), colors.separator,
                         colors.separator, colors.background, 0, 0.25);
  }

  const COLORREF color = grayed     ? colors.disabled_text
                         : selected ? colors.selected_text
                                    : colors.text;
  if (entry.image) {
    DrawImage(item, entry.image, grayed, selected);
  } else if (item.itemState & ODS_CHECKED) {
    DrawCheckMark(item.hDC, column, color);
  }

  const CScopedSelect font(item.hDC, Font());
  const UINT format = DT_SINGLELINE | DT_VCENTER | (keyboard_cues_ ? 0 : DT_HIDEPREFIX);
  const RECT text = {area.left + kTextIndent, area.top, area.right - kButtonSize.cx, area.bottom};
  const size_t tab = entry.text.find(L'\t');
  Ui_DrawText(item.hDC, entry.text.substr(0, tab), text, format, color);
  if (tab != std::wstring::npos) {
    Ui_DrawText(item.hDC, entry.text.substr(tab + 1), text, format | DT_RIGHT, color);
  }
}

void CFlatCommandBar::DrawImage(const DRAWITEMSTRUCT& item, HICON image, bool grayed,
                                bool selected) const {
  const RECT& rect = item.rcItem;
  const RECT place = Rect_Centered({rect.left, rect.top, rect.left + kButtonSize.cx, rect.bottom},
                                   {kImageSize, kImageSize});
  const POINT at = {place.left, place.top};
  if (grayed) return Ui_DrawIconAlpha(item.hDC, at, kImageSize, image, 0.5);
  if (!selected) return Ui_DrawIconAlpha(item.hDC, at, kImageSize, image);
  const COLORREF shadow = Ui_MenuColors().icon_shadow;
  if (Style() & kShadowUnderIcon) {
    Ui_DrawIconAlpha(item.hDC, at, kImageSize, image, 1, shadow);
    return Ui_DrawIconAlpha(item.hDC, at, kImageSize, image);
  }
  Ui_DrawIconAlpha(item.hDC, {at.x + 1, at.y + 1}, kImageSize, image, 1, shadow);
  Ui_DrawIconAlpha(item.hDC, {at.x - 1, at.y - 1}, kImageSize, image);
}

}  // namespace

void Ui_SetMenuOpener(const RECT& button) {
  const std::scoped_lock guard(OpenerLock());
  Opener() = button;
}

int App_TrackPopupMenu(HMENU menu, std::optional<POINT> point) {
  if (!menu) return 0;
  if (!point) GetCursorPos(&point.emplace());
  CFlatCommandBar bar(menu);
  return bar.Track(menu, *point);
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
