#include "tools-app/controls/basic/toolbar_drawing.h"

#include "ui/draw/drawing.h"
#include "ui/draw/icons.h"

namespace {

constexpr int kPadding = 3;
constexpr int kArrowWidth = 14;

// Draws the image and takes its room from `area`.
void DrawImage(HDC dc, CWindowRef toolbar, int image, bool has_text, double opacity, RECT* area) {
  const auto images = reinterpret_cast<HIMAGELIST>(toolbar.Send(TB_GETIMAGELIST));
  int width = 0;
  int height = 0;
  if (image < 0 || !images || !ImageList_GetIconSize(images, &width, &height)) return;
  const RECT centered = Rect_Centered(*area, {width, height});
  POINT at = {centered.left, centered.top};
  if (toolbar.Style() & TBSTYLE_LIST) {
    at.x = area->left;
    area->left += width + kPadding;
  } else if (has_text) {
    at.y = area->top;
    area->top += height;
  }
  const CScopedIcon icon(ImageList_GetIcon(images, image, ILD_NORMAL));
  Ui_DrawIconAlpha(dc, at, width, icon.Get(), opacity);
}

}  // namespace

void Ui_DrawToolbarButton(const NMCUSTOMDRAW& draw) {
  const CWindowRef toolbar = draw.hdr.hwndFrom;
  wchar_t text[128] = {};
  TBBUTTONINFOW button = {.cbSize = sizeof(button),
                          .dwMask = TBIF_IMAGE | TBIF_TEXT | TBIF_STATE | TBIF_STYLE,
                          .pszText = text,
                          .cchText = std::size(text)};
  toolbar.Send(TB_GETBUTTONINFOW, draw.dwItemSpec, &button);
  const bool enabled = button.fsState & TBSTATE_ENABLED;
  const bool down = button.fsState & (TBSTATE_PRESSED | TBSTATE_CHECKED);
  const bool active = down || (draw.uItemState & (CDIS_SELECTED | CDIS_HOT));

  const COLORREF face = Ui_FaceColor();
  Ui_FillRectangle(draw.hdc, draw.rc, face);
  Ui_DrawPanel(draw.hdc, Rect_Inset(draw.rc, 1, 1),
               {.top = Ui_LightenColor(face, down ? -22 : 28),
                .bottom = Ui_DarkenColor(face, 8),
                .border = Ui_DarkenColor(face, 60),
                .opacity = !enabled ? 0.25
                           : active ? 1
                                    : 0.45});

  RECT area = Rect_Moved(Rect_Inset(draw.rc, kPadding + 1, kPadding), 0, down);
  if (button.fsStyle & (BTNS_DROPDOWN | BTNS_WHOLEDROPDOWN)) {
    area.right = draw.rc.right - kArrowWidth;
    Ui_DrawDropArrow(draw.hdc, {area.right, area.top, draw.rc.right, area.bottom});
  }
  DrawImage(draw.hdc, toolbar, button.iImage, *text, enabled ? 1 : 0.5, &area);
  Ui_DrawText(draw.hdc, text, area, kTextOneLine | DT_CENTER,
              GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
}
