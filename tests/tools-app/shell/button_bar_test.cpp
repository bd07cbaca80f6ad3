#include <gtest/gtest.h>

#include "resources/pdfkorrin3/frame.h"
#include "tools-app/shell/frame/button_bar.h"

namespace {

// Paints the bar's background into a canvas of `size`, with or without a button's request.
std::vector<uint32_t> Background(CButtonBar& bar, SIZE size, const IconButtonBackground* request) {
  const CCanvas canvas(size);
  Ui_FillRectangle(canvas, {0, 0, size.cx, size.cy}, kColorBlack);
  bar.Send(WM_ERASEBKGND, static_cast<HDC>(canvas), request);
  const std::span<uint32_t> pixels = canvas.Pixels();
  return {pixels.begin(), pixels.end()};
}

TEST(ButtonBar, PaintsWhatLiesBehindAButtonInTheColourItAsks) {
  CWindow parent;
  parent.CreateWith({.bounds = {0, 0, 400, 100}, .style = WS_POPUP});
  CButtonBar bar(IDD_COMMAND_BAR, {});
  bar.CreateModeless(parent);
  const RECT client = bar.ClientRect();
  const int width = Rect_Width(client);
  const std::vector<uint32_t> whole = Background(bar, Rect_Size(client), nullptr);

  const IconButtonBackground behind = {.rect = {5, 7, 25, client.bottom - 3}};
  const std::vector<uint32_t> part = Background(bar, {20, 10}, &behind);
  for (int y = 0; y < 10; ++y) EXPECT_EQ(part[y * 20 + 19], whole[(y + 7) * width + 24]) << y;

  const IconButtonBackground lighter = {.color = RGB(100, 110, 120), .rect = {0, 0, 20, 10}};
  EXPECT_EQ(Background(bar, {20, 10}, &lighter)[0],
            CCanvas::ToPixel(Ui_LightenColor(RGB(100, 110, 120), 30)));

  IconButtonBackground unknown = behind;
  unknown.size = 16;
  EXPECT_EQ(Background(bar, {20, 10}, &unknown), std::vector<uint32_t>(200, 0));
}

}  // namespace
