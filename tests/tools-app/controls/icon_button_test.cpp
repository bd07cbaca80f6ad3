#include <gtest/gtest.h>

#include "imaging/core/iqv_page.h"
#include "resources/pdfkorrin3/frame.h"
#include "resources/pdfkorrin3/pictures.h"
#include "tools-app/controls/basic/icon_static.h"
#include "ui/draw/resource_picture.h"

namespace {

std::array<LONG, 4> Edges(const RECT& rect) {
  return {rect.left, rect.top, rect.right, rect.bottom};
}

TEST(ResourcePicture, LoadsPngResourcesAndReportsWhatIsNot) {
  for (const auto& [id, width, height] : {std::tuple{IDP_BUTTON_FACE, 100, 51},
                                          {IDP_BUTTON_FACE_PUSHED, 100, 51},
                                          {IDP_BUTTON_FLAT, 99, 48},
                                          {IDP_BUTTON_FLAT_PUSHED, 99, 48},
                                          {IDP_ABOUT, 64, 64}}) {
    ImagePagePtr page;
    ASSERT_EQ(Ui_LoadResourceStream(&page, id, L"PNG"), kOk) << id;
    int32_t size[2] = {};
    IQV_GetPageSize(page.get(), &size[0], &size[1]);
    EXPECT_EQ(size[0], width);
    EXPECT_EQ(size[1], height);
  }
  ImagePagePtr page;
  EXPECT_EQ(Ui_LoadResourceStream(&page, 9999, L"PNG"),
            Err_FromSystem(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(Ui_LoadResourceStream(&page, IDD_ABOUT, RT_DIALOG), kErrImgInternal);
  EXPECT_EQ(page, nullptr);
}

TEST(IconButtonLook, ColoursFollowTheState) {
  constexpr COLORREF kFace = RGB(200, 200, 200);
  constexpr COLORREF kText = RGB(0, 0, 0);
  const auto accent = [&](IconButtonState state) {
    return Ui_IconButtonColors(state, kFace, kText).accent;
  };
  EXPECT_EQ(accent({}), kFace);
  EXPECT_EQ(accent({.down = true, .hot = true}), RGB(230, 230, 230));
  EXPECT_EQ(accent({.focused = true}), RGB(235, 235, 235));
  EXPECT_EQ(accent({.focused = true, .on_bar = true}), kColorAccent) << "a bar marks no focus";
  EXPECT_EQ(Ui_IconButtonColors({.on_bar = true}, kFace, kText).base, kColorAccent);
  EXPECT_EQ(Ui_IconButtonColors({.disabled = true}, kFace, kText).text, RGB(150, 150, 150));
}

TEST(IconButtonLook, FittingIconSizesAndParts) {
  for (const auto& [height, size] : {std::pair{29, 16}, {30, 24}, {38, 32}, {54, 48}}) {
    EXPECT_EQ(Ui_FittingIconSize(height), size) << height;
  }
  constexpr RECT kClient = {0, 0, 100, 30};
  EXPECT_EQ(Edges(Ui_IconButtonDropHitRect(kClient)), Edges({79, 3, 100, 27}));
  const IconButtonLayout plain =
      Ui_IconButtonLayout(kClient, {.drop_part = true, .icon_size = 16, .has_text = true});
  EXPECT_EQ(Edges(plain.drop), Edges({79, 3, 100, 27}));
  EXPECT_EQ(plain.icon.x, 4);
  EXPECT_EQ(plain.icon.y, 7);
  EXPECT_EQ(Edges(plain.caption), Edges({24, 3, 79, 27}));
  const IconButtonLayout pushed_flat =
      Ui_IconButtonLayout(kClient, {.down = true, .flat = true, .icon_size = 24});
  EXPECT_EQ(pushed_flat.icon.x, (100 - 24) / 2 - 1 + 2) << "an icon alone is centred";
  EXPECT_EQ(pushed_flat.icon.y, 3 + 2);
}

TEST(IconButtonLook, FocusAndDefaultMarks) {
  constexpr RECT kClient = {0, 0, 100, 30};
  const auto layout = [&](IconButtonState state) { return Ui_IconButtonLayout(kClient, state); };
  EXPECT_EQ(Edges(layout({.focused = true, .focus_cue = true}).focus), Edges({3, 3, 97, 26}));
  EXPECT_EQ(Edges(layout({.focused = true, .drop_part = true, .focus_cue = true}).focus),
            Edges({3, 3, 79, 26}))
      << "the focus stays left of the drop part";
  EXPECT_TRUE(Rect_IsEmpty(layout({.focused = true}).focus)) << "keyboard cues are off";
  EXPECT_TRUE(Rect_IsEmpty(layout({.focus_cue = true}).focus));
  EXPECT_EQ(Edges(layout({.is_default = true}).mark), Edges({1, 2, 98, 27}));
  EXPECT_TRUE(Rect_IsEmpty(layout({.on_bar = true, .is_default = true}).mark));
  EXPECT_TRUE(Rect_IsEmpty(layout({.disabled = true, .is_default = true}).mark));
}

TEST(IconButtonLook, AnIconAloneShrinksToStayLeftOfTheDropPart) {
  // {width, icon size} -> {drawn size, left}
  const int cases[][4] = {{40, 32, 16, 3}, {60, 32, 32, 3}, {90, 32, 32, 17}, {40, 16, 16, 3}};
  for (const auto& [width, size, drawn, left] : cases) {
    const RECT client = {0, 0, width, 40};
    const IconButtonLayout layout =
        Ui_IconButtonLayout(client, {.drop_part = true, .icon_size = size});
    EXPECT_EQ(layout.icon_size, drawn) << width;
    EXPECT_EQ(layout.icon.x, left) << width;
    EXPECT_LE(layout.icon.x + layout.icon_size, layout.drop.left) << width;
  }
  EXPECT_EQ(Ui_IconButtonLayout({0, 0, 40, 40}, {.icon_size = 32}).icon_size, 32)
      << "without a drop part the icon keeps its size";
}

// A button on a hidden window, painted into a canvas.
class IconButtonPaint : public testing::Test {
 protected:
  IconButtonPaint() {
    parent_.CreateWith({.bounds = {0, 0, 200, 100}, .style = WS_POPUP});
    button_.CreateChild(parent_, {0, 0, 100, 40});
  }

  std::vector<uint32_t> Paint() {
    const CCanvas canvas({100, 40});
    button_.Send(WM_PRINTCLIENT, static_cast<HDC>(canvas), PRF_CLIENT);
    const std::span<uint32_t> pixels = canvas.Pixels();
    return {pixels.begin(), pixels.end()};
  }

  CWindow parent_;
  CIconStatic button_;
};

int Level(uint32_t pixel) { return pixel & 0xFF; }

TEST_F(IconButtonPaint, FrameIsBlendedAndFadesWhenDisabled) {
  const int face = GetBValue(Ui_FaceColor());
  const std::vector<uint32_t> enabled = Paint();
  button_.Enable(false);
  const std::vector<uint32_t> disabled = Paint();
  constexpr int kOutline = 20 * 100;  // the left edge's outline, halfway down
  constexpr int kMiddle = 20 * 100 + 50;
  EXPECT_LT(Level(enabled[kOutline]), face - 60);
  EXPECT_GT(Level(disabled[kOutline]), Level(enabled[kOutline]));
  EXPECT_LT(Level(disabled[kOutline]), face);
  EXPECT_EQ(Level(enabled[kMiddle]), face);
}

TEST(IconButton, AttachesToPushButtonsOnly) {
  CWindow parent;
  parent.CreateWith({.bounds = {0, 0, 200, 100}, .style = WS_POPUP});
  const CWindowRef check = CreateWindowW(L"Button", L"", WS_CHILD | BS_AUTOCHECKBOX, 0, 0, 9, 9,
                                         parent, nullptr, nullptr, nullptr);
  CIconStatic button;
  EXPECT_FALSE(button.Attach(check));
  EXPECT_EQ(check.Style() & BS_TYPEMASK, static_cast<DWORD>(BS_AUTOCHECKBOX));
}

}  // namespace
