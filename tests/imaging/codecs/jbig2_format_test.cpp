#include "tests/imaging/codecs/page_test_util.h"

TEST(Jbig2Format, KeepsItsPixels) {
  const ImagePagePtr page = NoisePage(37, 20, PagePixelType::kIndexed1);
  EXPECT_EQ(RgbaOf(LoadPage(SavePage(page, kFormatJbig2))), RgbaOf(page));
}
