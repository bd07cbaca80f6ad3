#include "tools-app/controls/thumbnails/thumbnail_painter.h"

#include "resources/pdfkorrin3/icons.h"
#include "ui/draw/drawing.h"
#include "ui/draw/icons.h"
#include "ui/translation.h"

namespace {

constexpr int kIconSize = CThumbnailLayout::kIconSize;
constexpr double kSelectedOpacity = 0.75;
constexpr COLORREF kSourceColor = RGB(0, 0, 145);
constexpr COLORREF kSourcePageColor = RGB(128, 0, 128);
constexpr COLORREF kFractionLineColor = RGB(223, 205, 159);
constexpr COLORREF kDropMarkerColor = RGB(192, 0, 0);
constexpr COLORREF kBandColor = RGB(0, 0, 255);
constexpr int kMarkerTick = 5;

constexpr int kDraggedHeaderWidth = 200;
constexpr int kMostDraggedHeaders = 4;
constexpr int kDraggedColumns = 3;
constexpr int kMoreMarkHeight = 10;

COLORREF FrameColor() {
  return Ui_MixColors(GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_HIGHLIGHT), 35);
}

void DrawOutline(HDC dc, const RECT& rect) { Ui_DrawFrame3D(dc, rect, FrameColor(), FrameColor()); }

std::wstring CaptionOf(const CDocumentItem& document) {
  const WString& path = document.path.GetOrMain(PathRole::kShown).Text();
  return path.empty() ? Ui_Format(L"<Document #%d>", document.number + 1) : path;
}

}  // namespace

int CThumbnailPainter::CreateFonts() {
  small_font_ = Ui_CreateFont(kFaceSans, 8);
  normal_font_ = Ui_CreateFont(kFaceArial, 10);
  bold_font_ = Ui_CreateFont(kFaceArial, 10, FW_BOLD);
  return Ui_PointsToPixels(10);
}

void CThumbnailPainter::DrawSelection(HDC dc, const RECT& rect) const {
  const COLORREF fill = GetSysColor(focused_ ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
  Ui_DrawPanel(dc, rect, {fill, fill, FrameColor()});
}

COLORREF CThumbnailPainter::TextColor(bool selected, int system_color) const {
  return GetSysColor(selected && focused_ ? COLOR_HIGHLIGHTTEXT : system_color);
}

void CThumbnailPainter::DrawGroup(HDC dc, int group, ThumbnailPart pressed) const {
  const RECT marker = layout_.MarkerRect(group);
  const bool expanded = layout_[group].expanded;
  Ui_DrawIconAlpha(dc, {marker.left, marker.top}, Rect_Width(marker),
                   Ui_GetIcon(expanded ? IDI_EXPANDED : IDI_COLLAPSED, Rect_Width(marker)));
  RECT header = layout_.HeaderRect(group);
  header.left -= 4;
  DrawHeader(dc, group, header);
  if (!expanded) return;

  for (int page = layout_.FirstShownPage(group); page < layout_.EndOfShownPages(group); ++page) {
    const RECT cell = layout_.GetCellRect(group, page);
    if (RectVisible(dc, &cell)) DrawPageCell(dc, {group, page}, cell);
  }
  RECT grid = layout_.GridRect(group);
  ++grid.right;
  DrawOutline(dc, grid);
  DrawGroupScrollBar(dc, group, pressed);
}

void CThumbnailPainter::DrawHeader(HDC dc, int group, const RECT& rect) const {
  const bool selected = selection_.Contains({group});
  selected ? DrawSelection(dc, rect)
           : Ui_DrawPanel(dc, rect, {CLR_INVALID, CLR_INVALID, FrameColor()});
  Ui_DrawIconAlpha(dc, {rect.left + 4, rect.top + 1}, kIconSize,
                   Ui_GetIcon(IDI_DOCUMENT, kIconSize), selected ? kSelectedOpacity : 1);

  const auto draw = [&](const CScopedFont& font, const std::wstring& text, int indent, int top,
                        UINT align, int color) {
    const CScopedSelect selection(dc, font.Get());
    const RECT line = {rect.left + kIconSize + indent, rect.top + top, rect.right - 4, rect.bottom};
    Ui_DrawText(dc, text, line, align | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS,
                TextColor(selected, color));
  };
  draw(small_font_, std::to_wstring(group + 1), 8, 1, DT_RIGHT, COLOR_GRAYTEXT);
  draw(bold_font_, CaptionOf(documents_.Document(group)), 14, 10, DT_LEFT, COLOR_WINDOWTEXT);
  draw(normal_font_, Ui_Format(L"contains %d page(s)", layout_[group].pages), 18,
       14 + layout_.TextHeight(), DT_LEFT, COLOR_GRAYTEXT);
}

void CThumbnailPainter::DrawPageCell(HDC dc, ThumbnailPlace place, const RECT& cell) const {
  const bool selected = selection_.Contains(place);
  const int height = layout_.TextHeight();
  if (selected) DrawSelection(dc, cell);
  Ui_DrawIconAlpha(dc, {(cell.left + cell.right - kIconSize) / 2, cell.top + height + 1}, kIconSize,
                   Ui_GetIcon(IDI_PAGE, kIconSize), selected ? kSelectedOpacity : 1);

  const CScopedSelect font(dc, small_font_.Get());
  const auto draw = [&](const std::wstring& text, int top, COLORREF color) {
    Ui_DrawText(dc, text, Rect_At(cell.left, top, Rect_Width(cell), height),
                kTextOneLine | DT_CENTER, color);
  };
  draw(std::to_wstring(place.page + 1), cell.top + 1, TextColor(selected, COLOR_GRAYTEXT));
  const CPageNode* page = documents_.Page(place);
  if (!page) return;
  const int line = cell.top + 2 * height + 16;
  if (const CItemNode* owner = page->GetOwner(); owner && owner->As<CDocumentItem>()) {
    draw(Str_Format(L"#%d", owner->As<CDocumentItem>()->order + 1), line - height, kSourceColor);
  }
  Ui_FillRectangle(dc, Rect_Centered({cell.left, line, cell.right, line + 1}, {kIconSize / 2, 1}),
                   kFractionLineColor);
  draw(std::to_wstring(page->number + 1), line + 1, kSourcePageColor);
}

void CThumbnailPainter::DrawGroupScrollBar(HDC dc, int group, ThumbnailPart pressed) const {
  constexpr int kSize = CThumbnailLayout::kBarSize;
  const RECT bar = layout_.BarRect(group);
  const COLORREF color = GetSysColor(COLOR_HIGHLIGHT);
  const auto draw_arrow = [&](int top, DrawDirection direction, bool down) {
    DrawOutline(dc, Rect_At(bar.left, top, kSize, kSize));
    Ui_DrawArrowHead(dc, {bar.left + 4, top + 5 + down}, 5, direction, color);
  };
  DrawOutline(dc, bar);
  draw_arrow(bar.top, kDrawUp, pressed == ThumbnailPart::kScrollUp);
  draw_arrow(bar.bottom - kSize, kDrawDown, pressed == ThumbnailPart::kScrollDown);
  Ui_FillRectangle(dc, layout_.ThumbRect(group), color);
}

void CThumbnailPainter::DrawDropMarker(HDC dc, const ThumbnailDropTarget& target) const {
  const auto fill = [&](const RECT& rect) { Ui_FillRectangle(dc, rect, kDropMarkerColor); };
  const int tick_shift = target.after ? 1 - kMarkerTick : 0;
  if (target.IsPage()) {
    const RECT cell = Rect_Inset(layout_.GetCellRect(target.document, target.page), -1, -2);
    const int x = target.after ? cell.right : cell.left;
    fill({x, cell.top, x + 1, cell.bottom});
    for (const int y : {cell.top, cell.bottom}) fill(Rect_At(x + tick_shift, y, kMarkerTick, 1));
    return;
  }
  const RECT group = layout_.GroupRect(target.document);
  const int left = CThumbnailLayout::kMargin + 2;
  const int y = target.after ? group.bottom - 2 : group.top - 4;
  fill({left, y, group.right, y + 1});
  for (const int x : {left, int{group.right}}) fill(Rect_At(x, y + tick_shift, 1, kMarkerTick));
}

void CThumbnailPainter::DrawBand(HDC dc, const RECT& band) {
  const CScopedPen pen(CreatePen(PS_DOT, 1, kBandColor));
  const CScopedSelect with_pen(dc, pen.Get());
  const CScopedSelect hollow(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, band.left, band.top, band.right, band.bottom);
}

CScopedImageList CThumbnailPainter::BuildDragImage() const {
  const bool pages = selection_.HasPages();
  const int count = static_cast<int>(selection_.Indexes().size());
  const int shown =
      std::min(count, pages ? kDraggedColumns * kDraggedColumns : kMostDraggedHeaders);
  const int columns = pages ? std::min(shown, kDraggedColumns) : 1;
  const SIZE cell =
      pages ? layout_.CellSize() : SIZE{kDraggedHeaderWidth, CThumbnailLayout::kHeaderHeight};
  const RECT whole = {
      0, 0, columns * cell.cx,
      (shown + columns - 1) / columns * cell.cy + (shown < count ? kMoreMarkHeight : 0)};

  CCanvas canvas(Rect_Size(whole));
  if (!canvas.IsValid()) return {};
  Ui_FillRectangle(canvas, whole, kColorWhite);
  auto index = selection_.Indexes().begin();
  for (int i = 0; i < shown; ++i, ++index) {
    const RECT rect = Rect_At(i % columns * cell.cx, i / columns * cell.cy, cell.cx, cell.cy);
    pages ? DrawPageCell(canvas, {selection_.Document(), *index}, rect)
          : DrawHeader(canvas, *index, rect);
  }
  if (shown < count) Ui_DrawDragFrame(canvas, kDrawDown, whole, kColorBlack);

  // What is still white is background.
  constexpr uint32_t kDragAlpha = 0xF2000000;
  for (uint32_t& pixel : canvas.Pixels()) {
    pixel &= kColorWhite;
    pixel = pixel == kColorWhite ? 0 : pixel | kDragAlpha;
  }
  CScopedImageList images(
      ImageList_Create(whole.right, whole.bottom, ILC_COLOR32 | ILC_MASK, 1, 1));
  ImageList_Add(images.Get(), canvas.DetachBitmap().Get(), nullptr);
  return images;
}
