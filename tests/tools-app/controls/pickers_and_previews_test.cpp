#include <gtest/gtest.h>

#include "tools-app/controls/pickers/color_palette.h"
#include "tools-app/controls/pickers/group_list_layout.h"
#include "tools-app/controls/pickers/popup_placement.h"
#include "tools-app/controls/previews/page_miniature.h"
#include "tools-app/controls/previews/page_view.h"
#include "tools-app/controls/previews/text_sample_preview.h"
#include "tools-app/controls/previews/watermark_renderer.h"
#include "ui/draw/drawing.h"

namespace {

std::array<LONG, 4> Edges(const RECT& rect) {
  return {rect.left, rect.top, rect.right, rect.bottom};
}

TEST(Popup, StaysOnItsButtonsMonitor) {
  constexpr RECT kLeftMonitor = {-800, 0, 0, 600};
  EXPECT_EQ(Edges(Ui_PlacePopup({-500, 10, -450, 30}, {100, 200}, kLeftMonitor)),
            Edges({-500, 30, -400, 230}));
  EXPECT_EQ(Edges(Ui_PlacePopup({-50, 500, 0, 520}, {100, 200}, kLeftMonitor)),
            Edges({-100, 300, 0, 500}));
}

TEST(ColorPalette, ArrowKeysCrossIntoTheTextCells) {
  using Palette = CColorPalette;
  const int cases[][3] = {{36, 8, Palette::kMoreCell},
                          {3, -8, Palette::kAutomaticCell},
                          {Palette::kAutomaticCell, -1, Palette::kMoreCell},
                          {Palette::kMoreCell, -8, 39},
                          {Palette::kNoCell, 1, Palette::kAutomaticCell},
                          {7, 1, 8}};
  for (const auto& [from, step, to] : cases) EXPECT_EQ(Palette::Step(from, step), to) << from;
  EXPECT_EQ(Palette::CellOf(RGB(1, 2, 3)), Palette::kMoreCell);
}

TEST(GroupListLayout, WrapsRowsAndArrowKeysCrossGroups) {
  CGroupListLayout layout;
  layout.groups = {{0, L"First"}, {1, L"Empty"}, {2, L"Last"}};
  for (const int group : {0, 0, 0, 2, 2, 7}) {
    layout.items.push_back(
        std::make_unique<GroupListItem>(GroupListItem{.title = L"Title", .group_id = group}));
  }
  const auto lay_out = [&](int width) {
    layout.Layout({width, 13, 15, [](const std::wstring&, bool, int) { return 13; }});
    std::vector<int> rows;
    for (const auto& item : layout.items) rows.push_back(item->row);
    return rows;
  };
  EXPECT_EQ(lay_out(100), (std::vector{0, 1, 2, 3, 4, -1}));
  EXPECT_EQ(lay_out(600), (std::vector{0, 0, 1, 2, 2, -1}));
  const int moves[][3] = {
      {1, VK_DOWN, 2}, {2, VK_DOWN, 3}, {2, VK_LEFT, 1}, {1, VK_RIGHT, 2}, {4, VK_UP, 2}};
  for (const auto& [from, key, to] : moves) {
    EXPECT_EQ(layout.Neighbour(*layout.items[from], key), layout.items[to].get()) << from;
  }
  EXPECT_FALSE(layout.Neighbour(*layout.items[0], VK_UP));
}

TEST(PageMiniature, TurnsTheMarginsWithAnyRotation) {
  PageSetupSettings page = {
      .crop_box = {0, 200, 100, 0}, .media_box = {0, 200, 100, 0}, .margins = {1, 2, 3, 4}};
  const std::pair<int, RECT> cases[] = {{0, {1, 2, 97, 196}},
                                        {450, {4, 1, 198, 97}},
                                        {-180, {3, 4, 99, 198}},
                                        {-90, {2, 3, 196, 99}}};
  for (const auto& [rotation, content] : cases) {
    page.rotation = rotation;
    EXPECT_EQ(Edges(PageMiniature::Fit(page, {200, 200}).content), Edges(content)) << rotation;
  }
  page.crop_box = {300, 200, 400, 0};
  EXPECT_TRUE(Rect_IsEmpty(PageMiniature::Fit(page, {200, 200}).page));
}

TEST(Previews, PaintingEndsForDegenerateSettings) {
  const CWindow::CreateParams params = {.bounds = {0, 0, 200, 150}, .style = WS_POPUP};
  CTextStyle style;
  style.char_space = -500;
  const CFontSpec font = {.name = L"Arial"};
  CTextSamplePreview sample;
  ASSERT_TRUE(sample.CreateWith(params));
  sample.Update(&style, &font, nullptr, TextSampleMode::kParagraphs);
  const CCanvas canvas({200, 150});
  sample.Send(WM_PRINTCLIENT, HDC(canvas));

  const PageSetupSettings flat = {.media_box = {0, 0, 100, 0}};
  CPageView view;
  ASSERT_TRUE(view.CreateWith(params));
  view.SetPage(&flat);
  view.Send(WM_PRINTCLIENT, HDC(canvas));
  const auto pixels = canvas.Pixels();
  EXPECT_EQ(std::ranges::count(pixels, pixels[0]), std::ssize(pixels));
}

TEST(WatermarkRenderer, BlendsTextByItsOpacity) {
  WatermarkValues mark = {.opacity = 50,
                          .text_part = {.font = {FW_BOLD, false, L"Arial"}, .text = L"H"}};
  CCanvas sheet({141, 200});
  Ui_FillRectangle(sheet, {0, 0, 141, 200}, kColorWhite);
  ASSERT_TRUE(CWatermarkRenderer().Render(mark, sheet));
  EXPECT_EQ(std::ranges::min(sheet.Pixels()), 0x808080u);
  mark.text_part.text.clear();
  EXPECT_FALSE(CWatermarkRenderer().Render(mark, sheet));
}

}  // namespace
