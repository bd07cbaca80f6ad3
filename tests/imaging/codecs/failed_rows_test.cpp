// A picture whose rows come from a source that fails part of the way down, as a file cut while it
// is read: every save of it, in whichever format, answers that failure, however often it is tried.

#include "base/io/file_system.h"
#include "base/io/mem_buf_stream.h"
#include "imaging/codecs/iqv_image.h"
#include "imaging/core/iqv_page.h"
#include "imaging/core/page_row_source.h"
#include "tests/imaging/codecs/page_test_util.h"

namespace {

constexpr int32_t kSide = 8;

// Gray rows, of which the third fails.
class CCutRows final : public CPageRowSource {
 public:
  ErrCode NextRow(MutableByteSpan row) override {
    if (given_++ == 2) return kErrUnexpectedEndOfFile;
    std::ranges::fill(row, uint8_t{0x80});
    return kOk;
  }
  ErrCode Finish() override { return kOk; }
  bool KeepsIndexesInPalette() const override { return true; }

 private:
  int given_ = 0;
};

TEST(FailedRows, FailEverySaveOfThePicture) {
  for (const uint32_t format : {kFormatPng, kFormatJpeg, kFormatBmp, kFormatTiff}) {
    SCOPED_TRACE(format);
    ImagePagePtr page;
    ASSERT_OK(IQV_CreateRowPage(kSide, kSide, PagePixelType::kGray8, {},
                                std::make_unique<CCutRows>(), &page));
    IQV_SetPageInt(page.get(), kPropFormat, static_cast<int32_t>(format));
    ImagePtr image;
    ASSERT_OK(IQV_CreateImage(&image));
    ASSERT_OK(IQV_InsertPage(image.get(), kImgAppend, std::move(page)));
    for (int attempt = 0; attempt < 2; ++attempt) {
      CMemBufStream file;
      EXPECT_CODE(IQV_SaveImageToStream(image.get(), file), kErrUnexpectedEndOfFile) << attempt;
    }
  }
}

}  // namespace
