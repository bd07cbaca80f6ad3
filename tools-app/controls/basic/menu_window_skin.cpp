#include "tools-app/controls/basic/menu_window_skin.h"

#include "ui/draw/canvas.h"
#include "ui/draw/drawing.h"

namespace {

// WM_NCPAINT's whole-window value, which is no region.
constexpr WPARAM kWholeWindow = 1;

}  // namespace

CMenuWindowSkin::CMenuWindowSkin(const Look& look)
    : look_(look), frame_{GetSystemMetrics(SM_CXDLGFRAME), GetSystemMetrics(SM_CYDLGFRAME)} {}

MessageResult CMenuWindowSkin::OnMessage(const WindowMessage& message) {
  switch (message.id) {
    case WM_NCPAINT:
      PaintFrame(message.wparam > kWholeWindow ? reinterpret_cast<HRGN>(message.wparam) : nullptr,
                 false);
      return 0;
    case WM_PAINT: {
      OpenShadows();
      // Where the menu draws its own border inside its client area, ours goes over it.
      const LRESULT result = Default(message);
      PaintFrame(nullptr, true);
      return result;
    }
  }
  return CWindow::OnMessage(message);
}

void CMenuWindowSkin::PaintFrame(HRGN update, bool keep_inside) const {
  const CClientDc dc(window_, CClientDc::Area::kWhole);
  if (!dc) return;
  const RECT screen = ScreenRect();
  if (update) {
    // The region is the system's and on the screen; the context clips to a copy of it.
    const CScopedRegion clip(CreateRectRgn(0, 0, 0, 0));
    CombineRgn(clip.Get(), update, nullptr, RGN_COPY);
    OffsetRgn(clip.Get(), -screen.left, -screen.top);
    SelectClipRgn(dc, clip.Get());
  }
  const RECT whole = Rect_Moved(screen, -screen.left, -screen.top);
  if (keep_inside) {
    const RECT inside = Rect_Inset(whole, frame_.cx, frame_.cy);
    ExcludeClipRect(dc, inside.left, inside.top, inside.right, inside.bottom);
  }
  Ui_FillRectangle(dc, whole, look_.border);
  Ui_FillRectangle(dc, Rect_Inset(whole, 1, 1), look_.fill);
  Ui_FillRectangle(dc, {1, frame_.cy, frame_.cx, whole.bottom - frame_.cy}, look_.strip);
  // Open only where the menu hangs right under its button, not where it had to move.
  const RECT& opener = look_.opener;
  if (!Rect_IsEmpty(opener) && opener.bottom == screen.top && opener.left == screen.left) {
    Ui_FillRectangle(dc, {1, 0, std::min(Rect_Width(opener), Rect_Width(whole) - 1), 1},
                     look_.strip);
  }
}

void CMenuWindowSkin::OpenShadows() {
  // The class style asks for the system's shadow, which the system draws only while its setting
  // is on.
  BOOL system_shadows = FALSE;
  SystemParametersInfoW(SPI_GETDROPSHADOW, 0, &system_shadows, 0);
  if (system_shadows && (GetClassLongPtrW(window_, GCL_STYLE) & CS_DROPSHADOW)) return;
  if (right_shadow_.Handle() || bottom_shadow_.Handle()) return;
  right_shadow_.Open(window_, CMenuShadow::Side::kRight);
  bottom_shadow_.Open(window_, CMenuShadow::Side::kBottom);
}
