#include "tools-app/shell/frame/button_bar.h"

#include <algorithm>
#include <cmath>

void CButtonBar::OnInit() {
  font_ = Ui_CreateFont(kFaceSans, 10);
  template_width_ = ClientRect().right;
  for (const Entry& entry : entries_) template_bounds_.push_back(Item(entry.id).Bounds());
  for (const Entry& entry : entries_) {
    CIconStatic& button = Button(entry.id);
    button.SetFont(font_.Get());
    button.SetIcon(entry.icon);
    button.UseParentBackground();
  }
}

// Unlike a resize rule this also follows a bar that is narrower than its template, so the
// buttons stay in reach: those that follow the right edge move with it until they would meet the
// others, and a bar narrower still packs its buttons with the template's gaps and shrinks them to
// its width, so that no button covers another at any width.
void CButtonBar::OnSize(SIZE client) {
  if (template_bounds_.size() != entries_.size()) return;
  const int growth = client.cx - template_width_;
  int margin = template_width_;
  int left_end = 0;
  int right_start = template_width_;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const RECT& place = template_bounds_[i];
    margin = std::min(margin, static_cast<int>(place.left));
    if (entries_[i].follows_right_edge) {
      right_start = std::min(right_start, static_cast<int>(place.left));
    } else {
      left_end = std::max(left_end, static_cast<int>(place.right));
    }
  }
  // How far the right-hand buttons may come left: to the gap that the template leaves at its edge.
  const int slack = std::max(0, right_start - std::max(left_end, 0) - margin);
  const int packed_width = template_width_ - slack;
  const bool packed = growth < -slack && packed_width > 0;
  const double scale = packed ? std::max(0.0, static_cast<double>(client.cx)) / packed_width : 1;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const int shift = !entries_[i].follows_right_edge ? 0 : packed ? -slack : growth;
    RECT place = Rect_Moved(template_bounds_[i], shift, 0);
    place.left = static_cast<LONG>(std::lround(place.left * scale));
    place.right = static_cast<LONG>(std::lround(place.right * scale));
    Item(entries_[i].id).SetBounds(place);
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
