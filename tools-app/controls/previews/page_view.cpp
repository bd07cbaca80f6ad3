#include "tools-app/controls/previews/page_view.h"

#include "tools-app/controls/previews/page_miniature.h"
#include "tools-app/model/geometry.h"
#include "ui/draw/drawing.h"
#include "ui/fields.h"
#include "ui/translation.h"

namespace {

// The room around the sheet for the dimension lines.
constexpr RECT kInsets = {44, 20, 64, 32};
constexpr int kSmallestSheet = 16;
constexpr int kArrowSize = 5;
constexpr int kArrowReach = 3;
constexpr int kTickOverhang = 4;
constexpr COLORREF kRulingColor = RGB(235, 235, 235);
constexpr COLORREF kCropFrameColor = RGB(205, 205, 205);

struct Diagram {
  RECT sheet;
  RECT crop;
};

struct Stroke {
  COLORREF color;
  bool dotted;
};

COLORREF Background() { return Ui_DarkenColor(Ui_FaceColor(), 65); }

std::optional<Diagram> FitDiagram(const PageSetupSettings& page, const RECT& client) {
  // Mirrored, the boxes count downwards like pixels, and the turn comes out clockwise.
  const auto turned = [&](const PdfwRect& box) {
    return Ui_RotateRectBounds({box.left, -box.bottom, box.right, -box.top},
                               Ui_QuarterTurns(page.rotation) * 90);
  };
  if (!(page.media_box.Width() > 0 && page.media_box.Height() > 0)) return std::nullopt;
  const PdfwRect media = turned(page.media_box);
  const double scale = std::min((client.right - kInsets.left - kInsets.right) / media.Width(),
                                (client.bottom - kInsets.top - kInsets.bottom) / media.Height());
  if (!(scale * std::min(media.Width(), media.Height()) >= kSmallestSheet)) return std::nullopt;

  const auto to_pixels = [&](const PdfwRect& box) {
    const RECT rect = {Ui_ToPixels((box.left - media.left) * scale),
                       Ui_ToPixels((box.bottom - media.bottom) * scale),
                       Ui_ToPixels((box.right - media.left) * scale),
                       Ui_ToPixels((box.top - media.bottom) * scale)};
    return Rect_Moved(rect, kInsets.left, kInsets.top);
  };
  Diagram diagram = {to_pixels(media), to_pixels(turned(page.crop_box))};
  IntersectRect(&diagram.crop, &diagram.crop, &client);
  return diagram;
}

void DarkenOutside(CCanvas& canvas, const RECT& kept) {
  const std::span<uint32_t> pixels = canvas.Pixels();
  const SIZE size = canvas.Size();
  for (int y = 0; y < size.cy; ++y) {
    for (int x = 0; x < size.cx; ++x) {
      uint32_t& pixel = pixels[y * size.cx + x];
      if (!Rect_Contains(kept, {x, y})) pixel = Ui_MixColors(pixel, kColorBlack, 15);
    }
  }
}

void DrawLine(HDC dc, const RECT& line, Stroke stroke) {
  if (Rect_IsEmpty(line)) return;
  if (!stroke.dotted) return Ui_FillRectangle(dc, line, stroke.color);
  for (int y = line.top; y < line.bottom; y += 2) {
    for (int x = line.left; x < line.right; x += 2) SetPixelV(dc, x, y, stroke.color);
  }
}

// A dimension line along `box`, at the x or y `at`, with ticks that start at `edge`.
void DrawDimension(HDC dc, const RECT& box, bool vertical, int at, int edge, std::wstring_view text,
                   Stroke stroke) {
  const auto oriented = [&](int from, int to, int across_from, int across_to) {
    return vertical ? RECT{across_from, from, across_to, to}
                    : RECT{from, across_from, to, across_to};
  };
  const int from = vertical ? box.top : box.left;
  const int to = vertical ? box.bottom : box.right;
  RECT label = Rect_Centered(oriented(from, to, at, at + 1), Ui_MeasureText(dc, text));
  label = Rect_Moved(label, std::max(0L, 1 - label.left), std::max(0L, 1 - label.top));

  DrawLine(dc, oriented(from, (vertical ? label.top : label.left) - 1, at, at + 1), stroke);
  DrawLine(dc, oriented((vertical ? label.bottom : label.right) + 1, to, at, at + 1), stroke);
  for (const int end : {from, to - 1}) {
    DrawLine(dc,
             oriented(end, end + 1, std::min(edge, at - kTickOverhang),
                      std::max(edge, at + kTickOverhang)),
             stroke);
  }
  const RECT first = oriented(from + 1, 0, at - kArrowReach, 0);
  const RECT last = oriented(to - 2 - kArrowReach, 0, at - kArrowReach, 0);
  Ui_DrawArrowHead(dc, {first.left, first.top}, kArrowSize, vertical ? kDrawUp : kDrawLeft,
                   stroke.color);
  Ui_DrawArrowHead(dc, {last.left, last.top}, kArrowSize, vertical ? kDrawDown : kDrawRight,
                   stroke.color);
  Ui_DrawText(dc, text, label, DT_SINGLELINE | DT_NOCLIP, stroke.color);
}

void DrawAxes(HDC dc, POINT origin) {
  constexpr int kLength = 24;
  Ui_FillRectangle(dc, Rect_At(origin.x, origin.y - kLength, 1, kLength), kColorWhite);
  Ui_FillRectangle(dc, Rect_At(origin.x, origin.y, kLength, 1), kColorWhite);
  Ui_DrawArrowHead(dc, {origin.x - kArrowReach, origin.y - kLength}, kArrowSize, kDrawUp,
                   kColorWhite);
  Ui_DrawArrowHead(dc, {origin.x + kLength - kArrowReach, origin.y - kArrowReach}, kArrowSize,
                   kDrawRight, kColorWhite);
}

void DrawMeasurements(HDC dc, const RECT& client, const Diagram& diagram,
                      const PageSetupSettings& page, const LengthUnit& unit) {
  const auto text = [&](double points) {
    return Str_Format(L"%.*f", unit.decimals, points * unit.factor);
  };
  const std::wstring legend = Str_Format(L"%s\n%d\u00B0", Ui_Translate(unit.abbreviation),
                                         Ui_QuarterTurns(page.rotation) * 90);
  Ui_DrawText(dc, legend, Rect_Inset(client, 4, 4), DT_RIGHT | DT_NOPREFIX, kColorWhite);
  DrawAxes(dc, {6, client.bottom - 6});

  const auto& [sheet, crop] = diagram;
  const Stroke solid = {kColorWhite, false};
  DrawDimension(dc, sheet, true, sheet.left / 2, sheet.left, text(page.media_box.Height()), solid);
  DrawDimension(dc, sheet, false, sheet.top / 2, sheet.top, text(page.media_box.Width()), solid);
  if (Rect_IsEmpty(crop)) return;
  const Stroke dotted = {Ui_DarkenColor(Background(), 125), true};
  DrawDimension(dc, crop, true, std::max(crop.right, sheet.right) + sheet.left / 2,
                std::min(crop.right, sheet.right), text(page.crop_box.Height()), dotted);
  DrawDimension(dc, crop, false, std::max(crop.bottom, sheet.bottom) + sheet.top / 2,
                std::min(crop.bottom, sheet.bottom), text(page.crop_box.Width()), dotted);
}

}  // namespace

void CPageView::SetPage(const PageSetupSettings* page) {
  page_ = page ? std::optional(*page) : std::nullopt;
  Invalidate();
}

void CPageView::SetUnits(int index) {
  unit_ = index;
  Invalidate();
}

void CPageView::OnPaint(CCanvas& canvas, const RECT& client) {
  Ui_FillRectangle(canvas, client, Background());
  const std::optional<Diagram> diagram = page_ ? FitDiagram(*page_, client) : std::nullopt;
  if (!diagram) return;

  Ui_FillRectangle(canvas, diagram->sheet, kColorWhite);
  Ui_DrawSheetShadow(canvas, diagram->sheet, 2, Ui_DarkenColor(Ui_FaceColor(), 100));
  Ui_DrawRuling(canvas, diagram->sheet, kRulingColor, Ui_QuarterTurns(page_->rotation) % 2 != 0);
  if (!Rect_IsEmpty(diagram->crop))
    Ui_DrawFrame3D(canvas, diagram->crop, kCropFrameColor, kCropFrameColor);
  DarkenOutside(canvas, diagram->crop);

  if (!font_) font_ = Ui_CreateFont(kFaceSans, 8);
  const CScopedSelect font(canvas, font_.Get());
  DrawMeasurements(canvas, client, *diagram, *page_, Ui_GetLengthUnit(unit_));
}
