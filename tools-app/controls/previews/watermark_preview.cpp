#include "tools-app/controls/previews/watermark_preview.h"

#include "ui/draw/drawing.h"
#include "ui/translation.h"

namespace {

constexpr int kShadow = 3;

RECT FitSheet(const RECT& area) {
  constexpr SIZE kPaper = CWatermarkRenderer::kPaper;
  const int width = std::min(Rect_Width(area) - kShadow,
                             MulDiv(Rect_Height(area) - kShadow, kPaper.cx, kPaper.cy));
  return Rect_At(area.left, area.top, width, MulDiv(width, kPaper.cy, kPaper.cx));
}

void DrawEmptySheet(HDC dc, const RECT& sheet) {
  const COLORREF face = Ui_FaceColor();
  Ui_FillGradient(dc, sheet, Ui_MixColors(face, kColorWhite, 65), face, true);
  Ui_DrawFrame3D(dc, sheet, Ui_DarkenColor(face, 10), Ui_DarkenColor(face, 10));
  Ui_DrawRuling(dc, Rect_Inset(sheet, 2, 2), Ui_DarkenColor(face, 7));
}

}  // namespace

void CWatermarkPreview::SetWatermark(const WatermarkValues* watermark) {
  watermark_ = watermark ? std::optional(*watermark) : std::nullopt;
  sheet_.reset();
  Invalidate();
}

void CWatermarkPreview::SetShowCaption(bool show) {
  show_caption_ = show;
  Invalidate();
}

void CWatermarkPreview::OnPaint(CCanvas& canvas, const RECT& client) {
  const RECT sheet = FitSheet(show_caption_ ? DrawCaption(canvas, client) : client);
  if (Rect_IsEmpty(sheet)) return;
  DrawSheet(canvas, sheet);
  Ui_DrawSheetShadow(canvas, sheet, kShadow, Ui_DarkenColor(Ui_FaceColor(), 75));
}

RECT CWatermarkPreview::DrawCaption(HDC dc, const RECT& client) {
  if (!font_) font_ = Ui_CreateFont(kFaceSans, 8);
  const CScopedSelect font(dc, font_.Get());
  const COLORREF frame = Ui_DarkenColor(Ui_FaceColor(), 25);
  Ui_DrawFrame3D(dc, client, frame, frame);

  const int height = Ui_MeasureText(dc, L"X").cy;
  const RECT heading = {4, 2, client.right - 2, 2 + height};
  const RECT name = {8, heading.bottom, heading.right, heading.bottom + height};
  Ui_DrawText(dc, Ui_Translate(L"Preview Watermark:"), heading, kTextOneLine,
              Ui_CaptionColor(IsEnabled()));
  Ui_DrawText(dc, watermark_ ? watermark_->name : Ui_Translate(L"<None>"), name, kTextOneLine,
              Ui_MixColors(GetSysColor(COLOR_BTNTEXT), Ui_FaceColor(), IsEnabled() ? 0 : 50));
  return Rect_Inset({0, name.bottom, client.right, client.bottom}, 3, 3);
}

void CWatermarkPreview::DrawSheet(HDC dc, const RECT& sheet) {
  if (!sheet_ || sheet_->Size().cx != Rect_Width(sheet)) {
    CCanvas& paper = sheet_.emplace(Rect_Size(sheet));
    Ui_FillRectangle(paper, Rect_Moved(sheet, -sheet.left, -sheet.top), kColorWhite);
    sheet_is_marked_ = watermark_ && paper.IsValid() && renderer_.Render(*watermark_, paper);
  }
  sheet_is_marked_ ? sheet_->CopyTo(dc, {sheet.left, sheet.top}) : DrawEmptySheet(dc, sheet);
}
