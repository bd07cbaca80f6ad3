// What a format's writer answers reaches the caller of a save: a warning with the file as far as it
// was written, a failure as a failure.

#include "base/io/mem_buf_stream.h"
#include "imaging/core/files/image.h"
#include "imaging/core/files/save_pipeline.h"
#include "tests/imaging/codecs/page_test_util.h"

namespace {

constexpr uint32_t kFormatFull = 0x7E57;
constexpr ErrCode kWarnFull =
    Err_Make(ErrFacilityId::kFormatBase, ErrCommon::kTooLarge, ErrSeverity::kWarning);
constexpr ErrCode kErrBroken = Err_Make(ErrFacilityId::kFormatBase, ErrCommon::kFileCorrupted);
// The pages that fit into a file of the double.
constexpr size_t kRoom = 2;

// Writes each page's gray rows, and holds only kRoom pages: at the next one it answers `Ending`.
template <ErrCode Ending>
class CFullFileCodec final : public CodecOps {
 public:
  ErrCode Open(CStream&, uint32_t*) override { return kErrBroken; }
  ErrCode GetPageInfo(uint32_t, CStream&, CodecPageInfo*) override { return kErrBroken; }

  ErrCode PrepareWrite(CodecWritePage* page) override {
    page->info.pixel_type = PagePixelType::kGray8;
    return kOk;
  }

  ErrCode Write(CStream& stream, std::span<CodecWritePage> pages, CProgress&) override {
    for (size_t i = 0; i < pages.size(); ++i) {
      if (i == kRoom) return Ending;
      RETURN_IF_FAILED(WriteRows(stream, pages[i]));
    }
    return kOk;
  }

  ErrCode WriteEach(CStream& stream, const CodecNextPage& next, uint32_t, CProgress&) override {
    for (size_t i = 0;; ++i) {
      CodecWritePage* page = nullptr;
      RETURN_IF_FAILED(next(&page));
      if (!page) return kOk;
      if (i == kRoom) return Ending;
      RETURN_IF_FAILED(WriteRows(stream, *page));
    }
  }

 private:
  static ErrCode WriteRows(CStream& stream, CodecWritePage& page) {
    Bytes row(page.RowBytes());
    for (uint32_t y = 0; y < page.info.height; ++y) {
      RETURN_IF_FAILED(page.next_row(row));
      RETURN_IF_FAILED(stream.Write(row));
    }
    return kOk;
  }
};

template <ErrCode Ending>
CodecDescriptor DescribeFullFile(uint32_t flags) {
  return {.format = kFormatFull,
          .display_name = W("Full file"),
          .flags = kCodecWrites | kCodecMultiPage | flags,
          .default_type = CodecImageType::kGray8,
          .create = Codec_Create<CFullFileCodec<Ending>>};
}

constexpr int32_t kWidth = 3;
constexpr int32_t kHeight = 2;

ImagePagePtr GrayPage() {
  ImagePagePtr page = NoisePage(kWidth, kHeight, PagePixelType::kGray8);
  IQV_SetPageInt(page.get(), kPropFormat, static_cast<int32_t>(kFormatFull));
  return page;
}

ErrCode SaveOneByOne(const CodecDescriptor& codec, int pages, CMemBufStream* file) {
  int given = 1;
  const ImgPageSource source = [&](ImagePagePtr* page) {
    *page = given < pages ? GrayPage() : nullptr;
    given += *page ? 1 : 0;
    return kOk;
  };
  CProgress progress;
  return Img_WritePagesFrom(codec, GrayPage(), source, static_cast<uint32_t>(pages), *file,
                            progress);
}

ErrCode SaveHeld(const CodecDescriptor& codec, int pages, CMemBufStream* file) {
  CImage image;
  for (int i = 0; i < pages; ++i) EXPECT_OK(image.Insert(image.PageCount(), GrayPage()));
  return image.Save(*file, CCodecRegistry({codec}));
}

TEST(SaveWarning, ReachesTheCallerWithThePagesThatFit) {
  const struct {
    const char* name;
    CodecDescriptor codec;
    ErrCode (*save)(const CodecDescriptor&, int, CMemBufStream*);
    ErrCode expected;
  } cases[] = {
      {"one by one, warning", DescribeFullFile<kWarnFull>(kCodecWritesEach), SaveOneByOne,
       kWarnFull},
      {"held, warning", DescribeFullFile<kWarnFull>(0), SaveHeld, kWarnFull},
      {"one by one, failure", DescribeFullFile<kErrBroken>(kCodecWritesEach), SaveOneByOne,
       kErrBroken},
      {"held, failure", DescribeFullFile<kErrBroken>(0), SaveHeld, kErrBroken},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CMemBufStream file;
    EXPECT_CODE(c.save(c.codec, 4, &file), c.expected);
    // The pages that fit are in the file; what a failure left does not matter.
    if (Err_IsWarning(c.expected)) {
      EXPECT_EQ(file.GetSize(), int64_t{kRoom} * kWidth * kHeight);
    }
    // A file that all its pages fit into is written as before, without a word.
    CMemBufStream whole;
    EXPECT_OK(c.save(c.codec, static_cast<int>(kRoom), &whole));
    EXPECT_EQ(whole.GetSize(), int64_t{kRoom} * kWidth * kHeight);
  }
}

}  // namespace
