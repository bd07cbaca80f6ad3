#include "tests/draw/gdi_sample.h"

#include <array>
#include <string_view>

#include "base/win/scoped_gdi.h"

namespace {

void DrawShapes(HDC dc) {
  Rectangle(dc, 10, 10, 60, 80);
  const CScopedPen pen(CreatePen(PS_SOLID, 4, RGB(0, 0, 160)));
  const CScopedBrush brush(CreateSolidBrush(RGB(250, 200, 0)));
  const CScopedSelect with_pen(dc, pen.Get());
  const CScopedSelect with_brush(dc, brush.Get());
  RoundRect(dc, 70, 10, 150, 80, 30, 20);
  Pie(dc, 160, 10, 280, 80, 280, 10, 220, 80);
  Chord(dc, 290, 10, 370, 80, 370, 45, 290, 10);
  SetArcDirection(dc, AD_CLOCKWISE);
  Arc(dc, 380, 10, 450, 80, 450, 45, 415, 80);
  SetArcDirection(dc, AD_COUNTERCLOCKWISE);
  const POINT star[] = {{500, 10}, {525, 80}, {462, 35}, {538, 35}, {475, 80}};
  Polygon(dc, star, 5);

  BeginPath(dc);
  MoveToEx(dc, 10, 170, nullptr);
  const POINT curve[] = {{20, 70}, {80, 70}, {90, 170}};
  PolyBezierTo(dc, curve, 3);
  LineTo(dc, 50, 150);
  CloseFigure(dc);
  EndPath(dc);
  StrokeAndFillPath(dc);

  const CScopedBrush hatch(CreateHatchBrush(HS_DIAGCROSS, RGB(200, 0, 0)));
  const CScopedSelect with_hatch(dc, hatch.Get());
  Ellipse(dc, 540, 100, 590, 170);
}

void DrawClipped(HDC dc) {
  const CScopedBrush green(CreateSolidBrush(RGB(0, 150, 60)));
  const CScopedRegion first(CreateRectRgn(110, 100, 170, 150));
  const CScopedRegion second(CreateRectRgn(140, 120, 200, 170));
  SaveDC(dc);
  SelectObject(dc, green.Get());
  SelectClipRgn(dc, first.Get());
  ExtSelectClipRgn(dc, second.Get(), RGN_OR);
  ExcludeClipRect(dc, 145, 125, 165, 145);
  PatBlt(dc, 0, 0, kSampleWidth, kSampleHeight, PATCOPY);
  SaveDC(dc);
  BeginPath(dc);
  Ellipse(dc, 220, 100, 300, 170);
  EndPath(dc);
  SelectClipPath(dc, RGN_COPY);
  Rectangle(dc, 200, 120, 320, 200);
  RestoreDC(dc, -2);
  OffsetRgn(first.Get(), 210, 0);
  FillRgn(dc, first.Get(), green.Get());

  TRIVERTEX corners[] = {{400, 100, 0xFF00, 0, 0, 0}, {520, 170, 0, 0, 0xFF00, 0}};
  GRADIENT_RECT rect{0, 1};
  GdiGradientFill(dc, corners, 2, &rect, 1, GRADIENT_FILL_RECT_H);
}

void DrawWords(HDC dc, int x, int y, std::wstring_view text, LOGFONTW style) {
  const CScopedFont font(CreateFontIndirectW(&style));
  const CScopedSelect with_font(dc, font.Get());
  TextOutW(dc, x, y, text.data(), static_cast<int>(text.size()));
}

void DrawTexts(HDC dc) {
  SetBkColor(dc, RGB(220, 230, 255));
  DrawWords(dc, 10, 190, L"Plain \u0416\u0443\u043A", {.lfHeight = 32, .lfFaceName = L"Arial"});
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_BASELINE | TA_RIGHT);
  DrawWords(dc, 590, 220, L"Underlined",
            {.lfHeight = -28,
             .lfWeight = FW_BOLD,
             .lfUnderline = TRUE,
             .lfFaceName = L"Times New Roman"});
  SetTextAlign(dc, TA_BASELINE);
  DrawWords(dc, 20, 340, L"Climbing",
            {.lfHeight = -26, .lfEscapement = 300, .lfFaceName = L"Arial"});

  SaveDC(dc);
  SetGraphicsMode(dc, GM_ADVANCED);
  const XFORM turn{1.6f, 1.2f, -1.2f, 1.6f, 220, 250};
  SetWorldTransform(dc, &turn);
  Rectangle(dc, 0, 4, 50, 14);
  DrawWords(dc, 0, 0, L"Turned", {.lfHeight = -14, .lfFaceName = L"Arial"});
  RestoreDC(dc, -1);

  SaveDC(dc);
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 1000, -1000, nullptr);
  SetViewportExtEx(dc, 100, 100, nullptr);
  SetViewportOrgEx(dc, 400, 340, nullptr);
  Pie(dc, 0, 900, 900, 300, 900, 600, 450, 900);
  DrawWords(dc, 0, 0, L"Upwards", {.lfHeight = -260, .lfFaceName = L"Arial"});
  RestoreDC(dc, -1);
}

void DrawBitmaps(HDC dc) {
  std::array<uint32_t, 32 * 32> colors;
  std::array<uint32_t, 32 * 32> mask;
  for (uint32_t i = 0; i < colors.size(); ++i) {
    colors[i] = i % 32 * 8 << 16 | i / 32 * 8 << 8;
    mask[i] = i % 32 > i / 32 ? 0xFFFFFF : 0;
  }
  const BITMAPINFO info{{sizeof(BITMAPINFOHEADER), 32, 32, 1, 32}};
  const auto draw = [&](int x, const auto& pixels, int source_y, int rows, DWORD operation) {
    StretchDIBits(dc, x, 380, 96, 96, 0, source_y, 32, rows, pixels.data(), &info, DIB_RGB_COLORS,
                  operation);
  };
  draw(10, colors, 0, 32, SRCCOPY);
  draw(120, colors, 20, 8, SRCCOPY);
  SelectObject(dc, GetStockObject(GRAY_BRUSH));
  Rectangle(dc, 225, 400, 340, 450);
  draw(230, colors, 0, 32, SRCINVERT);
  draw(230, mask, 0, 32, SRCAND);
  draw(230, colors, 0, 32, SRCINVERT);
  SetDIBitsToDevice(dc, 360, 380, 24, 16, 8, 12, 0, 32, colors.data(), &info, DIB_RGB_COLORS);
}

}  // namespace

void DrawGdiSample(HDC dc) {
  DrawShapes(dc);
  DrawClipped(dc);
  DrawTexts(dc);
  DrawBitmaps(dc);
}
