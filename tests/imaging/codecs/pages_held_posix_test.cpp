#include "base/io/file_stream.h"
#include "imaging/codecs/iqv_image.h"
#include "tests/support/heap_peak.h"
#include "tests/support/test_util.h"

namespace {

constexpr int32_t kSide = 1000;
constexpr uint64_t kPageBytes = uint64_t{kSide} * kSide * 3;
constexpr int kPages = 6;

ImagePagePtr MakePage(uint32_t format, int n) {
  ImagePagePtr page;
  EXPECT_OK(IQV_CreatePage(kSide, kSide, PagePixelType::kRgb24, 0x203040u * (n + 1), &page));
  IQV_SetPageInt(page.get(), kPropFormat, static_cast<int32_t>(format));
  return page;
}

// Each page is made only when it is asked for, so that what the save holds is all that is held.
TEST(PagesHeld, AFileOfManyPagesHoldsAboutOneAtATime) {
  const CTempFolder folder;
  for (const uint32_t format : {kFormatTiff, kFormatGif, kFormatDcx, kFormatJbig2}) {
    SCOPED_TRACE(format);
    CFileStream file;
    ASSERT_OK(
        file.Open(folder.File("a"), FileDisposition::kCreateAlways, StreamAccess::kReadWrite));
    int made = 1;
    const ImagePageSource next = [&](ImagePagePtr* page) {
      *page = made < kPages ? MakePage(format, made++) : nullptr;
      return kOk;
    };
    const CHeapPeak heap;
    ASSERT_OK(IQV_SavePagesToStream(MakePage(format, 0), next, kPages, file));
    EXPECT_LT(heap.Bytes(), 3 * kPageBytes);
    ASSERT_OK(file.Close());
    ImagePtr image;
    IQV_CreateImage(&image);
    ASSERT_OK(IQV_OpenImageFile(image.get(), folder.File("a")));
    int32_t count = 0;
    ASSERT_OK(IQV_GetPageCount(image.get(), &count));
    EXPECT_EQ(count, kPages);
  }
}

}  // namespace
