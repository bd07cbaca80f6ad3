#include "tools-app/controls/basic/menu_shadow.h"

namespace {

constexpr int kDepth = 5;
constexpr int kUnchanged = 16;

}  // namespace

RECT CMenuShadow::StripOf(const RECT& menu, Side side) {
  if (side == Side::kRight)
    return {menu.right, menu.top + kDepth, menu.right + kDepth, menu.bottom};
  return {menu.left + kDepth, menu.bottom, menu.right + kDepth, menu.bottom + kDepth};
}

// The right strip darkens towards the menu and fades in over its top rows; the bottom strip
// darkens towards the menu and fades in and out at its ends.
int CMenuShadow::Divisor(Side side, POINT at, SIZE strip) {
  if (side == Side::kRight) {
    const int k = 10 - 2 * at.x;
    return kUnchanged + (at.y < kDepth ? k / (kDepth - at.y) : k);
  }
  const int r = kDepth - 1 - at.y;
  const int w = strip.cx;
  if (at.x < kDepth) return kUnchanged + 4 * r / (6 - at.x);
  if (at.x == w - 1) return kUnchanged;
  if (at.x >= w - 6) return kUnchanged + (3 + 3 * r) / (3 + at.x - (w - 6));
  return kUnchanged + 2 * r;
}

bool CMenuShadow::Open(HWND menu, Side side) {
  RECT bounds = {};
  GetWindowRect(menu, &bounds);
  const RECT strip = StripOf(bounds, side);
  const SIZE size = Rect_Size(strip);
  if (size.cx <= 0 || size.cy <= 0) return false;
  picture_.emplace(size);
  if (!picture_->IsValid()) return false;
  BitBlt(*picture_, 0, 0, size.cx, size.cy, CClientDc(), strip.left, strip.top, SRCCOPY);
  const std::span<uint32_t> pixels = picture_->Pixels();
  for (int y = 0; y < size.cy; ++y) {
    for (int x = 0; x < size.cx; ++x) {
      uint32_t& pixel = pixels[static_cast<size_t>(y) * size.cx + x];
      const uint32_t divisor = Divisor(side, {x, y}, size);
      const auto channel = [&](int shift) {
        return (pixel >> shift & 0xFF) * 16 / divisor << shift;
      };
      pixel = channel(16) | channel(8) | channel(0);
    }
  }
  if (!CreateWith({.parent = menu,
                   .bounds = strip,
                   .style = WS_POPUP | WS_DISABLED,
                   .ex_style = WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE})) {
    return false;
  }
  return SetWindowPos(window_, menu, strip.left, strip.top, size.cx, size.cy,
                      SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

MessageResult CMenuShadow::OnMessage(const WindowMessage& message) {
  switch (message.id) {
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT: {
      const CPaintDc dc(window_);
      if (picture_) picture_->CopyTo(dc);
      return 0;
    }
  }
  return CWindow::OnMessage(message);
}
