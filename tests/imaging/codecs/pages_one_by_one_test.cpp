// Files of many pages written as the pages come, against the same pages written all at once.

#include "base/io/mem_buf_stream.h"
#include "tests/imaging/codecs/page_test_util.h"

namespace {

using enum CodecImageType;

struct PageSpec {
  int32_t width;
  int32_t height;
  PagePixelType type;
  PageOptions options = {};
};

std::vector<ImagePagePtr> MakePages(uint32_t format, const std::vector<PageSpec>& specs) {
  std::vector<ImagePagePtr> pages;
  for (const PageSpec& spec : specs) {
    ImagePagePtr page = NoisePage(spec.width, spec.height, spec.type);
    IQV_SetPageInt(page.get(), kPropFormat, static_cast<int32_t>(format));
    for (const auto& [key, value] : spec.options) IQV_SetPageInt(page.get(), key, value);
    pages.push_back(std::move(page));
  }
  return pages;
}

Bytes SaveHeld(const std::vector<ImagePagePtr>& pages) {
  ImagePtr image;
  IQV_CreateImage(&image);
  for (const ImagePagePtr& page : pages) IQV_InsertPage(image.get(), kImgAppend, CopyOf(page));
  CMemBufStream file;
  EXPECT_OK(IQV_SaveImageToStream(image.get(), file));
  return file.TakeData();
}

Bytes SaveOneByOne(const std::vector<ImagePagePtr>& pages, uint32_t expected) {
  size_t next = 1;
  const ImagePageSource source = [&](ImagePagePtr* page) {
    *page = next < pages.size() ? CopyOf(pages[next++]) : nullptr;
    return kOk;
  };
  CMemBufStream file;
  EXPECT_OK(IQV_SavePagesToStream(CopyOf(pages[0]), source, expected, file));
  EXPECT_EQ(next, pages.size());
  return file.TakeData();
}

TEST(PagesOneByOne, MakeTheSameFileAsPagesHeldTogether) {
  using enum PagePixelType;
  const std::vector<PageSpec> differing = {
      {5, 3, kRgb24, {{kPropImageType, static_cast<int32_t>(kIndexed8)}}},
      {9, 2, kIndexed8, {{kPropImageType, static_cast<int32_t>(kIndexed3)}}},
      {4, 8, kRgba32, {{kPropImageType, static_cast<int32_t>(kIndexed1)}}},
  };
  const std::vector<PageSpec> shrinking = {{9, 8, kRgb24}, {5, 3, kGray8}};
  const struct {
    const char* name;
    uint32_t format;
    std::vector<PageSpec> pages;
    uint32_t expected;
  } cases[] = {
      {"GIF of one page", kFormatGif, {{6, 4, kRgb24}}, 1},
      // The screen grows with the second and third page, after the header is written.
      {"GIF of pages of differing size and palette", kFormatGif, differing, 3},
      {"GIF whose first page is the largest", kFormatGif, shrinking, 2},
      {"DCX of one page", kFormatDcx, {{6, 4, kRgb24}}, 1},
      {"DCX of as many pages as expected", kFormatDcx, differing, 3},
      {"DCX of more pages than expected", kFormatDcx, differing, 1},
      {"DCX of fewer pages than expected", kFormatDcx, differing, 7},
      {"JBIG2", kFormatJbig2, {{40, 30, kIndexed1}, {17, 64, kRgb24}}, 2},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    const std::vector<ImagePagePtr> pages = MakePages(test.format, test.pages);
    const Bytes held = SaveHeld(pages);
    ASSERT_FALSE(held.empty());
    EXPECT_EQ(SaveOneByOne(pages, test.expected), held);
  }
}

}  // namespace
