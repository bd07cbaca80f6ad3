#include "tools-app/shell/frame/button_bar.h"

void CButtonBar::OnInit() {
  font_ = Ui_CreateFont(kFaceSans, 10);
  width_ = ClientRect().right;
  for (const Entry& entry : entries_) {
    CIconStatic& button = Button(entry.id);
    button.SetFont(font_.Get());
    button.SetIcon(entry.icon);
    button.UseParentBackground();
  }
}

// Unlike a resize rule this also follows a bar that is narrower than its template, so the
// navigation buttons stay in reach.
void CButtonBar::OnSize(SIZE client) {
  const int growth = client.cx - std::exchange(width_, client.cx);
  for (const Entry& entry : entries_) {
    const CWindowRef button = Item(entry.id);
    if (entry.follows_right_edge) button.SetBounds(Rect_Moved(button.Bounds(), growth, 0));
  }
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

bool CButtonBar::OnCommand(int id, int code) {
  for (const Entry& entry : entries_) {
    if (entry.id == id && code == BN_CLICKED && Item(id).IsEnabled()) entry.action();
  }
  return true;
}

MessageResult CButtonBar::OnMessage(const WindowMessage& message) {
  if (message.id != WM_ERASEBKGND) return CAppDialog::OnMessage(message);
  const auto dc = reinterpret_cast<HDC>(message.wparam);
  const RECT client = ClientRect();
  if (!dc) return TRUE;
  if (!message.lparam) {
    PaintBackground(dc, client, kColorAccent);
    return TRUE;
  }
  // A button asks for the part of the bar behind `rect`, over the bar's whole height.
  const auto& request = message.Record<IconButtonBackground>();
  if (request.size != IconButtonBackground::kSize) return TRUE;
  const RECT& rect = request.rect;
  PaintBackground(dc, {0, client.top - rect.top, Rect_Width(rect), client.bottom - rect.top},
                  request.color ? request.color : kColorAccent);
  return TRUE;
}

void CButtonBar::PaintBackground(HDC dc, const RECT& area, COLORREF base) {
  const int middle = area.top + Rect_Height(area) / 2;
  const auto band = [&](int top, int bottom, int first, int second) {
    Ui_FillGradient(dc, {area.left, top, area.right, bottom}, Ui_LightenColor(base, first),
                    Ui_LightenColor(base, second), true);
  };
  band(area.top, middle - 2, 30, 0);
  band(middle - 2, middle + 3, 0, -12);
  band(middle + 3, area.bottom - 4, -12, -5);
  band(area.bottom - 4, area.bottom - 1, -5, 20);
  band(area.bottom - 1, area.bottom, -15, -15);
}
