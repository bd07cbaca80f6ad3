#include "tools-app/shell/frame/tool_title.h"

#include "ui/draw/drawing.h"
#include "ui/draw/icons.h"

void CToolTitle::OnCreate() { font_ = Ui_CreateFont(kFaceArial, 12, FW_BOLD); }

void CToolTitle::SetIcon(int icon_id) {
  icon_id_ = icon_id;
  Invalidate();
}

void CToolTitle::OnPaint(CCanvas& canvas, const RECT& client) {
  constexpr int kIconSize = 48;
  const COLORREF shade = Ui_DarkenColor(Ui_FaceColor(), 20);
  const auto band = [&](int top, int bottom, COLORREF first, COLORREF second) {
    Ui_FillGradient(canvas, {0, top, client.right, bottom}, first, second, true);
  };
  band(0, 16, Ui_LightenColor(kColorAccent, 35), kColorAccent);
  band(16, client.bottom - 6, kColorAccent, kColorAccent);
  band(client.bottom - 6, client.bottom - 2, Ui_DarkenColor(kColorAccent, 80), shade);
  band(client.bottom - 2, client.bottom, shade, Ui_FaceColor());

  const POINT icon = {6, (client.bottom - kIconSize) / 2 - 2};
  Ui_DrawIconAlpha(canvas, icon, kIconSize, Ui_GetIcon(icon_id_, kIconSize));
  const CScopedSelect font(canvas, font_.Get());
  Ui_DrawText(canvas, Text(), {icon.x + kIconSize + 18, 0, client.right - 2, client.bottom - 4},
              kTextOneLine, kColorBlack);
}
