#include "ui/draw/icons.h"

#include <map>
#include <mutex>

#include "ui/draw/drawing.h"
#include "ui/window_ref.h"

HICON Ui_GetIcon(int id, int size) {
  static std::mutex lock;
  static std::map<std::pair<int, int>, CScopedIcon> icons;
  const std::lock_guard guard(lock);
  CScopedIcon& icon = icons[{id, size}];
  if (!icon) {
    icon.Reset(static_cast<HICON>(
        LoadImageW(Ui_Module(), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0)));
  }
  return icon.Get();
}

void Ui_DrawIconAlpha(HDC dc, POINT at, int size, HICON icon, double opacity,
                      std::optional<COLORREF> tint) {
  const auto draw = [&](HDC target, POINT origin) {
    DrawIconEx(target, origin.x, origin.y, icon, size, size, 0, nullptr, DI_NORMAL);
  };
  if (!icon) return;
  if (opacity >= 1 && !tint) return draw(dc, at);

  // What shows through on white but not on black is the transparency, for masked icons too.
  const CCanvas on_black({size, size});
  const CCanvas on_white({size, size});
  if (!on_black.IsValid() || !on_white.IsValid()) return;
  Ui_FillRectangle(on_white, {0, 0, size, size}, kColorWhite);
  draw(on_black, {});
  draw(on_white, {});
  const uint32_t* white = on_white.Pixels().data();
  for (uint32_t& pixel : on_black.Pixels()) {
    const int alpha = std::min<int>(255, 255 + (pixel & 0xFF) - (*white++ & 0xFF));
    if (tint) pixel = CCanvas::ToPixel(Ui_MixColors(kColorBlack, *tint, alpha, 255));
    pixel = (pixel & 0xFFFFFF) | static_cast<uint32_t>(alpha) << 24;
  }
  on_black.BlendTo(dc, at, opacity);
}

CScopedBitmap Ui_CreateScaledBitmap(HBITMAP bitmap, double opacity) {
  BITMAP source = {};
  if (!GetObjectW(bitmap, sizeof(source), &source)) return {};
  CCanvas copy({source.bmWidth, source.bmHeight});
  if (!copy.IsValid()) return {};
  BITMAPINFO info = {{sizeof(BITMAPINFOHEADER), source.bmWidth, -source.bmHeight, 1, 32, BI_RGB}};
  GetDIBits(CClientDc(), bitmap, 0, source.bmHeight, copy.Pixels().data(), &info, DIB_RGB_COLORS);
  for (uint32_t& pixel : copy.Pixels()) {
    const uint32_t alpha = pixel >> 24 ? pixel >> 24 : 255;
    pixel = (pixel & 0xFFFFFF) | static_cast<uint32_t>(alpha * std::clamp(opacity, 0.0, 1.0)) << 24;
  }
  return copy.DetachBitmap();
}
