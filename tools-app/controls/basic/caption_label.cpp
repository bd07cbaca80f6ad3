#include "tools-app/controls/basic/caption_label.h"

#include "ui/draw/drawing.h"

namespace {

constexpr int kTitlePoints = 10;
constexpr int kSubtitlePoints = 8;

}  // namespace

CCaptionLabel::CCaptionLabel()
    : title_font_(Ui_CreateFont(kFaceArial, kTitlePoints)),
      subtitle_font_(Ui_CreateFont(kFaceSans, kSubtitlePoints)) {}

bool CCaptionLabel::Attach(HWND label, CaptionStyle style) {
  if (!Subclass(label)) return false;
  ModifyExStyle(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE, 0);
  SetWindowPos(window_, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  SetStyle(style);
  if (style == CaptionStyle::kStrip) SetHeight(kStripHeight);
  return true;
}

void CCaptionLabel::SetStyle(CaptionStyle style) {
  style_ = style;
  Invalidate();
}

void CCaptionLabel::SetSubText(std::wstring_view text) {
  subtitle_ = text;
  Invalidate();
}

void CCaptionLabel::SetHeight(int height) { Resize({Rect_Width(Bounds()), std::max(height, 1)}); }

int CCaptionLabel::GetHeight() const {
  const int font_height = Ui_PointsToPixels(kTitlePoints);
  return style_ == CaptionStyle::kHeading ? font_height + 10 : 3 * font_height + 4;
}

MessageResult CCaptionLabel::OnMessage(const WindowMessage& message) {
  // A static control would paint these itself, at once.
  if (message.id == WM_SETTEXT || message.id == WM_ENABLE || message.id == WM_UPDATEUISTATE) {
    Invalidate();
    return DefWindowProcW(window_, message.id, message.wparam, message.lparam);
  }
  return CControl::OnMessage(message);
}

void CCaptionLabel::PaintTitle(HDC dc, const RECT& band, int indent) const {
  const COLORREF face = Ui_FaceColor();
  Ui_FillRect3D(dc, band, face, Ui_LightenColor(face, 7), face, 0.15, 0.55);
  Ui_FillRect3D(dc, {band.left, band.bottom - 1, band.right, band.bottom}, face,
                Ui_MixColors(face, Ui_CaptionColor(IsEnabled()), 25), face, 0.02, 0.5);
  const CScopedSelect font(dc, title_font_.Get());
  Ui_DrawText(dc, Text(), {band.left + indent, band.top, band.right, band.bottom - 1}, kTextOneLine,
              Ui_CaptionColor(IsEnabled()));
}

void CCaptionLabel::OnPaint(CCanvas& canvas, const RECT& client) {
  const COLORREF face = Ui_FaceColor();
  if (style_ == CaptionStyle::kStrip) {
    return Ui_FillGradient(canvas, client, Ui_DarkenColor(face, 20), face, true);
  }
  if (style_ == CaptionStyle::kHeading) return PaintTitle(canvas, client, 8);

  const RECT band = {1, 2, client.right - 1, Ui_PointsToPixels(kTitlePoints) + 9};
  PaintTitle(canvas, band, 4);
  for (const auto& [row, shade] : {std::pair{2, 15}, std::pair{1, 35}}) {
    Ui_FillRect3D(canvas, Rect_At(0, client.bottom - row, client.right, 1), face,
                  Ui_DarkenColor(face, shade), face, 0.1, 0.1);
  }
  const CScopedSelect font(canvas, subtitle_font_.Get());
  Ui_DrawText(canvas, subtitle_, {9, band.bottom, band.right, client.bottom - 2}, kTextOneLine,
              Ui_MixColors(GetSysColor(COLOR_BTNTEXT), face, IsEnabled() ? 0 : 50));
}
