#include "tools-app/shell/frame/page_title_label.h"

#include "ui/draw/drawing.h"

void CPageTitleLabel::OnCreate() { font_ = Ui_CreateFont(kFaceArial, 11); }

void CPageTitleLabel::OnPaint(CCanvas& canvas, const RECT& client) {
  const COLORREF face = Ui_FaceColor();
  const RECT body = {0, 0, client.right, client.bottom - 3};
  Ui_FillGradient(canvas, body, face, kColorWhite, true);
  Ui_FillGradient(canvas, {0, body.bottom, client.right, client.bottom}, Ui_DarkenColor(face, 30),
                  face, true);
  const CScopedSelect font(canvas, font_.Get());
  Ui_DrawText(canvas, Text(), body, kTextOneLine | DT_CENTER, kColorBlack);
}
