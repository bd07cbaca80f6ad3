#include "tools-app/pages/bookmarks/bookmark_row_painter.h"

#include "resources/pdfkorrin3/icons.h"
#include "ui/draw/icons.h"

namespace {

using Plate = CBookmarkRowPainter::Plate;

constexpr int kFontPoints = 10;
constexpr uint32_t kStyleItalic = 1;
constexpr uint32_t kStyleBold = 2;
constexpr int kBoxSize = 9;
constexpr int kGapAfterBox = 4;
constexpr int kIconSize = 16;
constexpr int kGapAfterIcon = 6;
constexpr int kTextPadding = 5;
constexpr int kNarrowestText = 16;
constexpr int kRowPadding = 3;

WStringView ShownTitle(const CBookmarkItem& bookmark) {
  return bookmark.title.empty() ? L"''" : WStringView(bookmark.title);
}

COLORREF PlateColor(Plate plate) {
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  if (plate == Plate::kFound) return Ui_MixColors(window, RGB(0, 0, 255), 35);
  return plate == Plate::kFocused ? Ui_MixColors(GetSysColor(COLOR_HIGHLIGHT), window, 35)
                                  : Ui_FaceColor();
}

// Moves a channel of the text at least 64 away from that of the plate.
int Contrasting(int text, int plate) {
  constexpr int kDistance = 64;
  constexpr int kLightPlate = 255 - kDistance;
  if (plate >= kLightPlate) return text * (plate - kDistance) / 255;
  if (text <= plate) return plate <= kDistance ? 0 : text * (plate - kDistance) / plate;
  return plate + kDistance + (text - plate) * (kLightPlate - plate) / (255 - plate);
}

COLORREF ContrastingColor(COLORREF text, COLORREF plate) {
  return RGB(Contrasting(GetRValue(text), GetRValue(plate)),
             Contrasting(GetGValue(text), GetGValue(plate)),
             Contrasting(GetBValue(text), GetBValue(plate)));
}

void DrawExpandBox(HDC dc, const RECT& box, bool expanded) {
  constexpr COLORREF kFrame = RGB(192, 192, 192);
  constexpr COLORREF kSign = RGB(0, 0, 192);
  Ui_DrawFrame3D(dc, box, kFrame, kFrame);
  Ui_FillRectangle(dc, Rect_Inset(box, 2, kBoxSize / 2), kSign);
  if (!expanded) Ui_FillRectangle(dc, Rect_Inset(box, kBoxSize / 2, 2), kSign);
}

}  // namespace

CBookmarkRowPainter::CBookmarkRowPainter()
    : row_height_(std::max(Ui_PointsToPixels(kFontPoints), kIconSize) + 2 * kRowPadding) {
  const CScopedFont regular = Ui_CreateFont(kFaceSans, kFontPoints);
  for (uint32_t style = 0; style < fonts_.size(); ++style) {
    fonts_[style] = Ui_DeriveFont(regular.Get(), style & kStyleBold ? FW_BOLD : FW_NORMAL,
                                  style & kStyleItalic);
  }
}

CBookmarkRowPainter::RowRects CBookmarkRowPainter::RectsOf(const CBookmarkOutline::Row& row) {
  const int left = kMargin + row.level * row_height_;
  const int top = RowTop(row.bookmark->order);
  RowRects rects;
  rects.box = Rect_At(left, top + (row_height_ - kBoxSize) / 2, kBoxSize, kBoxSize);
  rects.icon = Rect_At(rects.box.right + kGapAfterBox, top + (row_height_ - kIconSize) / 2,
                       kIconSize, kIconSize);
  rects.text =
      Rect_At(rects.icon.right + kGapAfterIcon, top,
              std::max(TitleWidth(*row.bookmark) + 2 * kTextPadding, kNarrowestText), row_height_);
  rects.whole = {left, top, rects.text.right, rects.text.bottom};
  return rects;
}

void CBookmarkRowPainter::DrawRow(HDC dc, const CBookmarkOutline::Row& row, Plate plate) {
  const CBookmarkItem& bookmark = *row.bookmark;
  RowRects rects = RectsOf(row);
  COLORREF color = bookmark.color;
  if (plate != Plate::kNone && bookmark.HasState(kStateSelected)) {
    const COLORREF fill = PlateColor(plate);
    Ui_DrawPanel(dc, Rect_Inset(rects.text, 0, 1),
                 {fill, fill, Ui_MixColors(fill, GetSysColor(COLOR_WINDOW), 50)});
    color = ContrastingColor(color, fill);
  }
  if (bookmark.GetChildCount() != 0)
    DrawExpandBox(dc, rects.box, bookmark.HasState(kStateExpanded));
  Ui_DrawIconAlpha(dc, {rects.icon.left, rects.icon.top}, kIconSize,
                   Ui_GetIcon(IDI_BOOKMARK, kIconSize));
  const CScopedSelect font(dc, FontOf(bookmark));
  rects.text.left += kTextPadding;
  Ui_DrawText(dc, ShownTitle(bookmark), rects.text, kTextOneLine, color);
}

int CBookmarkRowPainter::TitleWidth(const CBookmarkItem& bookmark) {
  const auto [place, is_new] = widths_.try_emplace({FontOf(bookmark), bookmark.title});
  if (is_new) {
    const CClientDc dc;
    const CScopedSelect font(dc, FontOf(bookmark));
    place->second = Ui_MeasureText(dc, ShownTitle(bookmark)).cx;
  }
  return place->second;
}
