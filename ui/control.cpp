#include "ui/control.h"

#include "ui/draw/drawing.h"

const UiNotify* UiNotify::Match(const NMHDR& header, int code, NotifyPhase phase) {
  if (static_cast<int>(header.code) != code) return nullptr;
  const auto* record = reinterpret_cast<const UiNotify*>(&header);
  return record->phase == phase ? record : nullptr;
}

LRESULT Ui_Notify(CWindowRef sender, int code, NotifyPhase phase, intptr_t first, intptr_t second,
                  intptr_t third) {
  const NMHDR header = {sender, static_cast<UINT_PTR>(sender.Id()), static_cast<UINT>(code)};
  UiNotify record = {header, phase, first, second, third};
  return sender.Parent().Send(WM_NOTIFY, header.idFrom, &record);
}

MessageResult CControl::OnMessage(const WindowMessage& message) {
  switch (message.id) {
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      PaintInto(message.wparam ? reinterpret_cast<HDC>(message.wparam) : CPaintDc(window_));
      return 0;
    case WM_SIZE:
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_SYSCOLORCHANGE:
      Invalidate();
      break;
  }
  return CWindow::OnMessage(message);
}

void CControl::PaintInto(HDC dc) {
  const RECT client = ClientRect();
  CCanvas canvas(Rect_Size(client));
  if (!canvas.IsValid()) return;
  Ui_FillRectangle(canvas, client, Ui_FaceColor());
  const CScopedSelect font(canvas, Font());
  OnPaint(canvas, client);
  canvas.CopyTo(dc);
}

void CControl::TrackMouseLeave() const {
  TRACKMOUSEEVENT request = {sizeof(request), TME_LEAVE, window_};
  TrackMouseEvent(&request);
}

void Ui_CopyParentBackground(CWindowRef window, HDC dc) {
  const CWindowRef parent = window.Parent();
  const POINT origin = parent.ToClient(window.ToScreen({}));
  const CScopedDcState state(dc);
  OffsetViewportOrgEx(dc, -origin.x, -origin.y, nullptr);
  parent.Send(WM_ERASEBKGND, dc);
}
