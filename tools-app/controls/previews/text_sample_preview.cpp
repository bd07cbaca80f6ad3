#include "tools-app/controls/previews/text_sample_preview.h"

#include <array>

#include "imaging/core/iqv_gdi.h"
#include "imaging/core/iqv_page.h"
#include "tools-app/controls/previews/page_miniature.h"
#include "tools-app/controls/previews/sample_text.h"
#include "tools-app/model/geometry.h"
#include "ui/draw/drawing.h"

namespace {

using SampleWords = std::array<std::wstring_view, 4>;

constexpr SampleWords kBodyWords = {L"This", L"is", L"Sample", L"Text"};
constexpr SampleWords kLabelWords = {L"The", L"Sample", L"Text", L"Label"};
constexpr int kMargin = 10;
constexpr int kSideLineGap = 24;
constexpr int kLinesInParagraph = 5;
// The sample starts inside its first paragraph, at the top of a whole line.
constexpr double kLinesAboveTop = 3;
// Paragraphs are drawn larger and reduced, so that more of them show.
constexpr double kOversize = 1.5;
constexpr COLORREF kFrameColor = RGB(220, 220, 220);

double ToScreenPixels(double points) { return points * Ui_PointsToPixels(72) / 72; }

// Selects a style's font and character spacing until the scope ends.
class CScopedTextStyle {
 public:
  CScopedTextStyle(HDC dc, const CTextStyle& style, const CFontSpec& font)
      : font_(Ui_CreateSampleFont(font, -std::max(1, Ui_ToPixels(ToScreenPixels(style.size))),
                                  style.scale)),
        state_(dc) {
    SelectObject(dc, font_.Get());
    SetTextCharacterExtra(dc, Ui_ToPixels(ToScreenPixels(style.char_space)));
  }

 private:
  CScopedFont font_;
  CScopedDcState state_;
};

struct SampleLine {
  double left;
  double right;
  double top;
  TextAlign align;
  bool last;  // holds each word once, and is not justified
  COLORREF color;
};

// False when not even one word fits.
bool DrawWords(HDC dc, const SampleWords& words, const SampleLine& line) {
  // A negative character spacing must not keep a line from filling up.
  const auto width_of = [&](std::wstring_view text) {
    return std::max(1L, Ui_MeasureText(dc, text).cx);
  };
  double gap = width_of(L" ");
  std::array<double, std::tuple_size_v<SampleWords>> widths;
  std::ranges::transform(words, widths.begin(), width_of);

  size_t count = 0;
  double end = line.left - gap;
  while (!(line.last && count == words.size()) &&
         end + gap + widths[count % words.size()] < line.right) {
    end += gap + widths[count++ % words.size()];
  }

  const double spare = line.right - end;
  double x = line.left;
  if (line.align == TextAlign::kCenter) x += spare / 2;
  if (line.align == TextAlign::kRight) x += spare;
  if (line.align >= TextAlign::kJustify && !line.last && count > 1)
    gap += spare / static_cast<double>(count - 1);
  for (size_t i = 0; i < count; ++i) {
    Ui_DrawSampleText(dc, {Ui_ToPixels(x), Ui_ToPixels(line.top)}, words[i % words.size()],
                      line.color);
    x += widths[i % words.size()] + gap;
  }
  return count != 0;
}

// Returns the height that the label takes.
double DrawLabel(HDC dc, const CTextLabelSettings& label, int width, double top) {
  const double height =
      std::max(0.0, ToScreenPixels(Tool_ResolveSize(label.space, label.style.size)));
  const double indent = std::max<double>(ToScreenPixels(label.indent), -width);
  double left = indent;
  if (label.align == TextAlign::kCenter) left = indent / 2;
  if (label.align == TextAlign::kRight) left = 0;
  const double right = width - (indent - left);

  if (label.type == TextLabelType::kText) {
    const CScopedTextStyle style(dc, label.style, label.font);
    const double text_top = top + (height - Ui_MeasureText(dc, kLabelWords[0]).cy) / 2.0;
    DrawWords(dc, kLabelWords, {left, right, text_top, label.align, true, label.style.color});
  } else if (label.line_width > 0 && left < right) {
    const int thickness = std::max(1, Ui_ToPixels(ToScreenPixels(label.line_width)));
    const int y = Ui_ToPixels(top + (height - thickness) / 2);
    Ui_FillRectangle(dc, {Ui_ToPixels(left), y, Ui_ToPixels(right), y + thickness},
                     label.line_color);
  }
  return height;
}

// The second paragraph, or else its label, stands out from the paler rest.
void RenderParagraphs(HDC dc, SIZE size, const CTextStyle& style, const CTextLabelSettings* label,
                      bool label_in_focus) {
  const auto spacing = [&](double value) {
    return ToScreenPixels(Tool_ResolveSize(value, style.size));
  };
  const double step = std::max(1.0, spacing(style.line_space));
  const double paragraph_gap =
      style.paragraph_space == 0 ? 0 : std::max(0.0, spacing(style.paragraph_space));
  const double indent = std::max<double>(ToScreenPixels(style.paragraph_indent), -size.cx);

  double top = -kLinesAboveTop * step;
  for (int index = 0; top <= size.cy; ++index, top += step) {
    const int paragraph = index / kLinesInParagraph;
    const int position = index % kLinesInParagraph;
    if (position == 0 && paragraph == 1 && label) top += DrawLabel(dc, *label, size.cx, top);
    if (position == 0 && paragraph > 0) top += paragraph_gap;
    const bool pale = paragraph != 1 || (label && label_in_focus);
    const SampleLine line = {position == 0 ? indent : 0,
                             1.0 * size.cx,
                             top,
                             style.align,
                             position == kLinesInParagraph - 1,
                             Ui_MixColors(style.color, kColorWhite, pale ? 50 : 0)};
    if (!DrawWords(dc, kBodyWords, line)) return;
  }
}

}  // namespace

void CTextSamplePreview::Update(const CTextStyle* style, const CFontSpec* font,
                                const CTextLabelSettings* label, TextSampleMode mode) {
  style_ = style;
  font_ = font;
  label_ = label;
  mode_ = mode;
  Refresh();
}

void CTextSamplePreview::Refresh() {
  paragraphs_.reset();
  Invalidate();
}

void CTextSamplePreview::SetSampleText(std::wstring_view text) {
  text_ = text;
  Invalidate();
}

void CTextSamplePreview::OnPaint(CCanvas& canvas, const RECT& client) {
  Ui_FillRectangle(canvas, client, kColorWhite);
  if (style_ && font_) {
    mode_ == TextSampleMode::kSingleLine ? DrawSingleLine(canvas, client)
                                         : DrawParagraphs(canvas, client);
  }
  Ui_DrawFrame3D(canvas, client, kFrameColor, kFrameColor);
}

void CTextSamplePreview::DrawSingleLine(HDC dc, const RECT& client) const {
  const CScopedTextStyle style(dc, *style_, *font_);
  const std::wstring& text = text_.empty() ? font_->name : text_;
  const RECT box = Rect_Centered(client, Ui_MeasureText(dc, text));
  if (text_.empty() && box.left - kSideLineGap > 4) {
    const int y = client.bottom / 2;
    Ui_FillRectangle(dc, {4, y, box.left - kSideLineGap, y + 1}, kColorBlack);
    Ui_FillRectangle(dc, {box.right + kSideLineGap, y, client.right - 4, y + 1}, kColorBlack);
  }
  const bool hollow = style_->rendering_mode == PdfwRenderMode::kStroke;
  Ui_DrawSampleText(dc, {box.left, box.top}, text, style_->color,
                    hollow ? std::max(1, Ui_ToPixels(ToScreenPixels(style_->line_width))) : 0);
}

void CTextSamplePreview::DrawParagraphs(HDC dc, const RECT& client) {
  const RECT field = Rect_Inset(client, kMargin, 0);
  if (!paragraphs_) {
    const SIZE size = {Ui_ToPixels(Rect_Width(field) * kOversize),
                       Ui_ToPixels(Rect_Height(field) * kOversize)};
    if (Err_Failed(
            IQV_CreatePage(size.cx, size.cy, PagePixelType::kRgb24, kImgWhite, &paragraphs_)))
      return;
    const CScopedPageDc page(paragraphs_.get());
    const CScopedTextStyle style(page.Get(), *style_, *font_);
    RenderParagraphs(page.Get(), size, *style_, label_ && label_->enable ? label_ : nullptr,
                     mode_ == TextSampleMode::kLabelInFocus);
  }
  IQV_DrawPageScaled(paragraphs_.get(), dc, field);
  Ui_DrawFrame3D(dc, Rect_Inset(field, -1, 0), kFrameColor, kFrameColor);
}
