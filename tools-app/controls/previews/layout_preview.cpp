#include "tools-app/controls/previews/layout_preview.h"

#include <array>

#include "tools-app/model/geometry.h"
#include "ui/draw/drawing.h"

namespace {

constexpr int kShadow = 3;
constexpr COLORREF kPaper = kColorWhite;
constexpr COLORREF kColumnLine = RGB(45, 45, 45);
// The lengths of the lines of a paragraph, as shares of the column.
constexpr std::array kLineLengths = {0.97, 0.97, 0.98, 0.96, 0.98, 0.97, 0.98, 0.96, 0.96, 0.5};

// Narrows one axis of a cell to where an aligned image lies.
void AlignMarker(LONG& from, LONG& to, BoxAlign align, int slack) {
  if (align == BoxAlign::kFit) return;
  const int shift = align == BoxAlign::kStart ? -slack : align == BoxAlign::kEnd ? slack : 0;
  from += slack + shift;
  to -= slack - shift;
}

void DrawImagesLayout(HDC dc, const PageMiniature& miniature, const ImagesLayoutSettings& images) {
  const RECT& content = miniature.content;
  const bool single =
      images.mode == ConversionMode::kOneFileToOne && !images.use_layout_for_file_mode;
  const int columns = single ? 1 : std::max(1, std::min(images.columns, Rect_Width(content)));
  const int rows = single ? 1 : std::max(1, std::min(images.rows, Rect_Height(content)));
  const double gap_x = miniature.scale * images.horizontal_space;
  const double gap_y = miniature.scale * images.vertical_space;
  const double width = (Rect_Width(content) - (columns - 1) * gap_x) / columns;
  const double height = (Rect_Height(content) - (rows - 1) * gap_y) / rows;
  if (!(width > 0 && height > 0)) return;

  const auto cell = [&](int column, int row) {
    return Rect_At(content.left + Ui_ToPixels(column * (width + gap_x)),
                   content.top + Ui_ToPixels(row * (height + gap_y)), Ui_ToPixels(width),
                   Ui_ToPixels(height));
  };
  const COLORREF color = Ui_DarkenColor(kPaper, 15);
  for (int i = 0; i < rows * columns; ++i) {
    Ui_DrawFrame3D(dc, cell(i % columns, i / columns), color, color);
  }

  const double slack = std::clamp(width / 8, width > 8 && height > 8 ? 4.0 : 0.0, 8.0);
  RECT marker = cell(0, 0);
  AlignMarker(marker.left, marker.right, images.horizontal_align, static_cast<int>(slack / 2));
  AlignMarker(marker.top, marker.bottom, images.vertical_align, static_cast<int>(slack / 2));
  Ui_FillRectangle(dc, marker, color);
}

void DrawTextColumn(HDC dc, const RECT& column, double scale, const CTextStyle& style) {
  const double line = std::max(1.0, scale * style.size);
  const int step =
      Ui_ToPixels(std::max(line + 1, scale * Tool_ResolveSize(style.line_space, style.size)));
  const double space =
      style.paragraph_space == 0 ? 0 : Tool_ResolveSize(style.paragraph_space, style.size);
  const int paragraph_gap = std::max(0, Ui_ToPixels(scale * space));
  const int indent =
      style.paragraph_indent > 0 ? std::max(1, Ui_ToPixels(scale * style.paragraph_indent)) : 0;
  const COLORREF color = Ui_MixColors(style.color, kPaper, 65);

  size_t index = 0;
  for (int y = column.top + 2; y + step < column.bottom; y += step) {
    int left = column.left + (index == 0 ? indent : 0);
    int length = Ui_ToPixels((column.right - left) * kLineLengths[index]);
    if (style.align == TextAlign::kCenter) left += (Rect_Width(column) - length) / 2;
    if (style.align == TextAlign::kRight) left += Rect_Width(column) - length;
    if (style.align >= TextAlign::kJustify) length = Rect_Width(column);
    const RECT bar = {left, y, std::min<int>(left + length, column.right) - 1,
                      y + Ui_ToPixels(line)};
    if (!Rect_IsEmpty(bar)) Ui_FillRectangle(dc, bar, color);

    index = (index + 1) % kLineLengths.size();
    if (index == 0) y += paragraph_gap;
  }
}

void DrawTextFormat(HDC dc, const PageMiniature& miniature, const CTextFormatSettings& text) {
  const RECT& content = miniature.content;
  const int columns = std::max(1, std::min(text.column_count, Rect_Width(content)));
  const double gap = std::max(miniature.scale * text.column_space, text.column_line ? 1.0 : 0.0);
  const double width = (Rect_Width(content) - (columns - 1) * gap) / columns;
  for (int i = 0; i < columns && width > 0; ++i) {
    const RECT column = Rect_At(content.left + Ui_ToPixels(i * (width + gap)), content.top,
                                Ui_ToPixels(width), Rect_Height(content));
    DrawTextColumn(dc, column, miniature.scale, text.style);
    if (!text.column_line || i + 1 == columns) continue;
    const int x = column.right + Ui_ToPixels(gap / 2) - 1;
    Ui_FillRectangle(dc, {x, content.top + 2, x + 1, content.bottom - 2}, kColumnLine);
  }
}

}  // namespace

void CLayoutPreview::SetPage(const PageSetupSettings& page) {
  if (page.media_box.Width() > 0 && page.media_box.Height() > 0) page_ = page;
  Invalidate();
}

void CLayoutPreview::SetPlacement(const ImagesLayoutSettings& images) {
  images_ = images;
  Invalidate();
}

void CLayoutPreview::SetTextFormat(const CTextFormatSettings& text) {
  text_ = text;
  Invalidate();
}

void CLayoutPreview::SetNumbering(const CNumberingSettings& numbering) {
  numbering_ = numbering;
  Invalidate();
}

void CLayoutPreview::OnPaint(CCanvas& canvas, const RECT& client) {
  const auto miniature =
      PageMiniature::Fit(page_, {client.right - kShadow, client.bottom - kShadow});
  if (Rect_IsEmpty(miniature.page)) return;

  // An eraser of the paper's colour shows only on darker paper.
  const bool tinted = numbering_ && numbering_->eraser.enable && numbering_->eraser.color == kPaper;
  Ui_FillRectangle(canvas, miniature.page, Ui_DarkenColor(kPaper, tinted ? 15 : 0));
  Ui_DrawSheetShadow(canvas, miniature.page, kShadow, Ui_DarkenColor(Ui_FaceColor(), 70));
  IntersectClipRect(canvas, 0, 0, miniature.page.right, miniature.page.bottom);
  if (!Rect_IsEmpty(miniature.content)) DrawContent(canvas, miniature);
}

void CLayoutPreview::DrawContent(HDC dc, const PageMiniature& miniature) const {
  if (images_) {
    DrawImagesLayout(dc, miniature, *images_);
  } else if (text_) {
    DrawTextFormat(dc, miniature, *text_);
  } else {
    Ui_DrawRuling(dc, Rect_Inset(miniature.content, 2, 2), Ui_DarkenColor(kPaper, 20));
  }
  if (numbering_) {
    if (numbering_->eraser.enable) {
      Ui_FillRectangle(dc, miniature.Eraser(*numbering_), numbering_->eraser.color);
    }
    Ui_FillRectangle(dc, miniature.NumberBlock(*numbering_),
                     Ui_MixColors(numbering_->style.color, kPaper, 25));
  }
  const COLORREF frame = Ui_DarkenColor(kPaper, numbering_ ? 25 : 35);
  Ui_DrawFrame3D(dc, miniature.content, frame, frame);
}
