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
  PaintBackground(reinterpret_cast<HDC>(message.wparam));
  return TRUE;
}

void CButtonBar::PaintBackground(HDC dc) const {
  const RECT client = ClientRect();
  const int middle = client.bottom / 2;
  const auto band = [&](int top, int bottom, int first, int second) {
    Ui_FillGradient(dc, {0, top, client.right, bottom}, Ui_LightenColor(kColorAccent, first),
                    Ui_LightenColor(kColorAccent, second), true);
  };
  band(0, middle - 2, 30, 0);
  band(middle - 2, middle + 3, 0, -12);
  band(middle + 3, client.bottom - 4, -12, -5);
  band(client.bottom - 4, client.bottom - 1, -5, 20);
  band(client.bottom - 1, client.bottom, -15, -15);
}
