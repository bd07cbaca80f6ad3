#include "ui/hyperlink.h"
// After windows.h.
#include <shellapi.h>

#include "ui/draw/drawing.h"

bool CHyperlink::Attach(HWND label, std::wstring address) {
  address_ = std::move(address);
  if (!Subclass(label)) return false;
  ModifyStyle(0, SS_NOTIFY | WS_TABSTOP);
  if (Text().empty()) SetText(address_);
  return true;
}

void CHyperlink::Open() const {
  ShellExecuteW(window_, L"open", address_.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

MessageResult CHyperlink::OnMessage(const WindowMessage& message) {
  switch (message.id) {
    case WM_SETCURSOR:
      SetCursor(LoadCursorW(nullptr, IDC_HAND));
      return TRUE;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS;
    case WM_CHAR:
      if (message.wparam == ' ') Open();
      return 0;
    case WM_LBUTTONUP:
      Open();
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      Invalidate();
      break;
  }
  return CControl::OnMessage(message);
}

void CHyperlink::OnPaint(CCanvas& canvas, const RECT& client) {
  Ui_CopyParentBackground(window_, canvas);
  LOGFONTW description = {};
  GetObjectW(Font(), sizeof(description), &description);
  description.lfUnderline = TRUE;
  const CScopedFont underlined(CreateFontIndirectW(&description));
  const CScopedSelect font(canvas, underlined.Get());
  Ui_DrawText(canvas, Text(), client, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS,
              Ui_CaptionColor());
  if (HasFocus()) DrawFocusRect(canvas, &client);
}
