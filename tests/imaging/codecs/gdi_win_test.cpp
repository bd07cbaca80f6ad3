#include "imaging/core/iqv_gdi.h"
#include "tests/imaging/codecs/page_test_util.h"

namespace {

TEST(Gdi, DrawsOnePageIntoAnother) {
  ImagePagePtr canvas;
  ImagePagePtr glass;
  IQV_CreatePage(20, 20, PagePixelType::kRgb24, kImgWhite, &canvas);
  IQV_CreatePage(4, 4, PagePixelType::kRgba32, 0x800000FF, &glass);
  const ImagePagePtr noise = NoisePage(6, 6, PagePixelType::kRgb24);
  {
    const CScopedPageDc dc(canvas.get());
    HDC second = nullptr;
    EXPECT_CODE(IQV_GetPageDC(canvas.get(), &second), kErrImgDcInUse);
    EXPECT_OK(IQV_DrawPage(noise.get(), dc.Get(), 1, 1, 9, 9, 2, 3));
    EXPECT_OK(IQV_DrawPageScaled(glass.get(), dc.Get(), {10, 0, 20, 10}));
    EXPECT_OK(
        IQV_DrawPageScaled(glass.get(), dc.Get(), {10, 10, 20, 20}, nullptr, ImgDraw::kOpaque));
  }
  EXPECT_EQ(PixelAt(canvas, 4, 3), PixelAt(noise, 5, 5));
  EXPECT_EQ(PixelAt(canvas, 5, 3), kImgWhite);
  EXPECT_EQ(PixelAt(canvas, 19, 9), 0x7F7FFFu);
  EXPECT_EQ(PixelAt(canvas, 19, 19), 0x0000FFu);
}

TEST(Metafile, BothFormatsGiveVectorPagesOfTheSameSize) {
  ImagePagePtr page;
  ImagePagePtr corner;
  IQV_CreatePage(96, 48, PagePixelType::kRgb24, 0x0000FF, &page);
  IQV_CreatePage(48, 24, PagePixelType::kRgb24, 0xFF0000, &corner);
  IQV_CompositePage(page.get(), corner.get());
  for (const uint32_t format : {kFormatEmf, kFormatWmf}) {
    const ImagePagePtr read = LoadPage(SavePage(LoadPage(SavePage(page, format)), format));
    HENHMETAFILE metafile = nullptr;
    EXPECT_OK(IQV_GetPageEmf(read.get(), &metafile));
    int32_t width = 0;
    IQV_GetPageSize(read.get(), &width, nullptr);
    EXPECT_NEAR(width, 96, 1);
    ASSERT_OK(IQV_ResizePage(read.get(), 200, 100, ImgResample::kBilinear));
    ASSERT_OK(IQV_ConvertPage(read.get(), PagePixelType::kRgb24));
    EXPECT_EQ(PixelAt(read, 90, 42), 0xFF0000u);
    EXPECT_EQ(PixelAt(read, 190, 90), 0x0000FFu);
  }
}

}  // namespace
