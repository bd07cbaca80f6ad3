#include "imaging/core/missing_rows.h"

#include "tests/support/test_util.h"

namespace {

using enum PagePixelType;

struct Case {
  PagePixelType type;
  uint32_t colors_used;
  uint32_t transparent;
  Bytes blank;  // the bytes of the missing row's first pixel
  PagePixelType type_after;
  uint32_t colors_after;
};

// Two pixels a row, three rows, of which the middle one is missing.
TEST(MissingRows, AreBlankWhateverThePageHolds) {
  const Case cases[] = {
      {kGray8, 0, kImgNoColor, {0xFF}, kGray8, 0},
      {kGrayAlpha16, 0, kImgNoColor, {0xFF, 0}, kGrayAlpha16, 0},
      {kRgb24, 0, kImgNoColor, {0xFF, 0xFF, 0xFF}, kRgb24, 0},
      {kRgba32, 0, kImgNoColor, {0xFF, 0xFF, 0xFF, 0}, kRgba32, 0},
      // White is added where the palette has room, and a transparent entry comes first.
      {kIndexed8, 2, kImgNoColor, {2}, kIndexed8, 3},
      {kIndexed8, 2, 0, {0}, kIndexed8, 2},
      {kIndexed1, 2, kImgNoColor, {0}, kIndexed1, 2},
      // 256 colours without white: the page becomes one of colours, the rows kept as they were.
      {kIndexed8, 256, kImgNoColor, {0xFF, 0xFF, 0xFF}, kRgb24, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type) * 1000 + c.colors_used);
    CFrameBuffer rows;
    ASSERT_OK(rows.Create(2, 3, Img_BitsPerPixel(c.type)));
    for (uint32_t y = 0; y < 3; ++y) std::ranges::fill(rows.Row(y), uint8_t{1});
    CodecPageInfo page{.pixel_type = c.type, .width = 2, .height = 3, .colors_used = c.colors_used};
    for (uint32_t i = 0; i < 256; ++i)
      page.palette[i] = PaletteEntry::Gray(static_cast<uint8_t>(i));
    page.palette[0] = c.type == kIndexed1 ? kPaletteWhite : kPaletteBlack;
    page.palette[255] = PaletteEntry::Rgb(255, 255, 254);  // near white is not white
    page.transparent_color = c.transparent;
    page.rows = &rows;
    page.missing_rows = RowSpan::Beyond(1, 2);
    Img_BlankMissingRows(&page);
    EXPECT_EQ(page.pixel_type, c.type_after);
    EXPECT_EQ(page.colors_used, c.colors_after);
    ASSERT_EQ(rows.BitsPerPixel(), Img_BitsPerPixel(c.type_after));
    EXPECT_EQ(Bytes(rows.Row(1).begin(), rows.Row(1).begin() + c.blank.size()), c.blank);
    const Bytes kept(rows.Row(0).begin(), rows.Row(0).end());
    EXPECT_EQ(Bytes(rows.Row(2).begin(), rows.Row(2).end()), kept);
    EXPECT_EQ(kept[0], 1);  // index 1 of the grey palette, or its colour
  }
}

}  // namespace
