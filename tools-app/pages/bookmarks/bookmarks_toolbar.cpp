#include "tools-app/pages/bookmarks/bookmarks_toolbar.h"

#include "ui/draw/canvas.h"
#include "ui/draw/drawing.h"
#include "ui/draw/icons.h"

namespace {

constexpr int kToolbarId = 0xE800;
constexpr SIZE kButtonSize = {80, 35};
constexpr SIZE kBitmapSize = {72, 27};
constexpr int kIconSize = 16;
constexpr DWORD kToolbarStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN |
                                WS_TABSTOP | TBSTYLE_LIST | TBSTYLE_FLAT | TBSTYLE_WRAPABLE |
                                TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NOPARENTALIGN |
                                CCS_NORESIZE | CCS_ADJUSTABLE;

}  // namespace

bool CBookmarksToolbar::Create(HWND parent, std::span<const Button> buttons) {
  if (!CreateWith({.parent = parent,
                   .style = kToolbarStyle,
                   .id = kToolbarId,
                   .window_class = TOOLBARCLASSNAMEW})) {
    return false;
  }
  Send(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
  images_.Reset(ImageList_Create(kIconSize, kIconSize, ILC_COLOR32 | ILC_MASK, 0,
                                 static_cast<int>(buttons.size())));
  std::vector<TBBUTTON> entries;
  for (const Button& button : buttons) {
    if (button.command == 0) {
      entries.push_back({.fsStyle = BTNS_SEP});
      continue;
    }
    const HICON icon = Ui_GetIcon(button.icon, kIconSize);
    entries.push_back(
        {.iBitmap = icon && images_.Get() ? ImageList_AddIcon(images_.Get(), icon) : I_IMAGENONE,
         .idCommand = button.command,
         .fsState = TBSTATE_ENABLED,
         .fsStyle = BTNS_BUTTON});
  }
  Send(TB_SETIMAGELIST, 0, images_.Get());
  // The toolbar lets a button hang past its edge by half of what the button is wider than its
  // bitmap before it wraps; a bitmap nearly as wide as the button keeps every button inside.
  Send(TB_SETBITMAPSIZE, 0, MAKELPARAM(kBitmapSize.cx, kBitmapSize.cy));
  Send(TB_ADDBUTTONSW, entries.size(), entries.data());
  Send(TB_SETBUTTONSIZE, 0, MAKELPARAM(kButtonSize.cx, kButtonSize.cy));
  return true;
}

void CBookmarksToolbar::SetButtonText(int command, const std::wstring& text) const {
  TBBUTTONINFOW info = {
      .cbSize = sizeof(info), .dwMask = TBIF_TEXT, .pszText = const_cast<wchar_t*>(text.c_str())};
  Send(TB_SETBUTTONINFOW, command, &info);
  // The buttons share one width, which grows to the longest text, so that no caption (a
  // translated one least of all) is cut short.
  const CClientDc dc(Handle());
  const CScopedSelect font(dc, Font());
  const int needed = Ui_ToolbarListButtonWidth(dc, text, kIconSize);
  const auto size = static_cast<DWORD>(Send(TB_GETBUTTONSIZE));
  if (needed > LOWORD(size)) Send(TB_SETBUTTONSIZE, 0, MAKELPARAM(needed, HIWORD(size)));
}

void CBookmarksToolbar::EnableButton(int command, bool enabled) const {
  Send(TB_ENABLEBUTTON, command, MAKELPARAM(enabled, 0));
}

int CBookmarksToolbar::FitWidth(int width) const {
  // The toolbar wraps its buttons to the width that it is given.
  SetBounds({0, 0, width, kButtonSize.cy * static_cast<int>(Send(TB_BUTTONCOUNT))});
  // A width that did not change sends no WM_SIZE, and the buttons may have grown since.
  Send(TB_AUTOSIZE);
  RECT last = {};
  Send(TB_GETITEMRECT, Send(TB_BUTTONCOUNT) - 1, &last);
  return last.bottom + 1;
}

MessageResult CBookmarksToolbar::OnMessage(const WindowMessage& message) {
  switch (message.id) {
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | (message.wparam == VK_RETURN ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS:
      Light(keyed_ >= 0 && EnabledButton(keyed_ - 1, 1) == keyed_ ? keyed_ : EnabledButton(-1, 1));
      break;
    case WM_KILLFOCUS:
      Send(TB_SETHOTITEM, -1);
      break;
    case WM_KEYDOWN:
      OnKeyDown(message.wparam);
      return 0;
  }
  return CWindow::OnMessage(message);
}

void CBookmarksToolbar::OnKeyDown(WPARAM key) {
  const auto count = static_cast<int>(Send(TB_BUTTONCOUNT));
  const auto lit = static_cast<int>(Send(TB_GETHOTITEM));
  if (key == VK_LEFT || key == VK_UP) Light(EnabledButton(lit < 0 ? count : lit, -1));
  if (key == VK_RIGHT || key == VK_DOWN) Light(EnabledButton(lit, 1));
  if (key == VK_HOME) Light(EnabledButton(-1, 1));
  if (key == VK_END) Light(EnabledButton(count, -1));
  TBBUTTON button = {};
  if ((key != VK_SPACE && key != VK_RETURN) || lit < 0 || !Send(TB_GETBUTTON, lit, &button) ||
      !(button.fsState & TBSTATE_ENABLED)) {
    return;
  }
  // As a click on the button reports it.
  Parent().Send(WM_COMMAND, MAKEWPARAM(button.idCommand, BN_CLICKED), Handle());
}

int CBookmarksToolbar::EnabledButton(int from, int step) const {
  const auto count = static_cast<int>(Send(TB_BUTTONCOUNT));
  for (int index = from + step; index >= 0 && index < count; index += step) {
    TBBUTTON button = {};
    if (Send(TB_GETBUTTON, index, &button) && !(button.fsStyle & BTNS_SEP) &&
        (button.fsState & TBSTATE_ENABLED) && !(button.fsState & TBSTATE_HIDDEN)) {
      return index;
    }
  }
  return -1;
}

// Past the last enabled button the lit one stays lit.
void CBookmarksToolbar::Light(int index) {
  if (index < 0) return;
  keyed_ = index;
  Send(TB_SETHOTITEM, index);
}

MessageResult CBookmarksToolbar::OnReflected(const WindowMessage& message) {
  if (message.id != WM_NOTIFY) return kUnhandled;
  NMHDR& header = message.Record<NMHDR>();
  if (header.code == NM_CUSTOMDRAW) return OnCustomDraw(message.Record<NMCUSTOMDRAW>());
  if (header.code == TBN_GETINFOTIPW) {
    GetTip(message.Record<NMTBGETINFOTIPW>());
    return 0;
  }
  return kUnhandled;
}

LRESULT CBookmarksToolbar::OnCustomDraw(NMCUSTOMDRAW& draw) const {
  switch (draw.dwDrawStage) {
    case CDDS_PREPAINT:
      Ui_FillRectangle(draw.hdc, ClientRect(), Ui_FaceColor());
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
      const CScopedSelect font(draw.hdc, Font());
      Ui_DrawToolbarButton(draw, true, false, nullptr);
      if (HasFocus() && (draw.uItemState & CDIS_HOT)) {
        const RECT inside = Rect_Inset(draw.rc, 3, 3);
        DrawFocusRect(draw.hdc, &inside);
      }
      return CDRF_SKIPDEFAULT;
    }
  }
  return CDRF_DODEFAULT;
}

// The whole text, which a narrow button may cut short.
void CBookmarksToolbar::GetTip(NMTBGETINFOTIPW& tip) const {
  if (!tip.pszText || tip.cchTextMax <= 0) return;
  const LRESULT length = Send(TB_GETBUTTONTEXTW, tip.iItem);
  if (length <= 0 || length >= tip.cchTextMax) return;
  Send(TB_GETBUTTONTEXTW, tip.iItem, tip.pszText);
}
