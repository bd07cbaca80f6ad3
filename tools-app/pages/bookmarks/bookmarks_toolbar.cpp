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
                                TBSTYLE_LIST | TBSTYLE_FLAT | TBSTYLE_WRAPABLE | TBSTYLE_TOOLTIPS |
                                CCS_NODIVIDER | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_ADJUSTABLE;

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
