#include "base/error_registry.h"
#include "base/io/file_stream.h"
#include "imaging/codecs/bmp/bmp_codec.h"
#include "imaging/codecs/bmp/bmp_header.h"
#include "imaging/codecs/iqv_image.h"
#include "tests/support/heap_peak.h"
#include "tests/support/test_util.h"

namespace {

// A page of colour rows made as they are asked for, whose colour tells the row.
struct MadePage {
  uint32_t width;
  uint32_t height;
  CodecImageType type;
};

uint8_t Level(uint32_t y) { return static_cast<uint8_t>(y * 7); }

ErrCode WriteBmp(const MadePage& made, CStream& stream, uint32_t* rows_asked) {
  const CodecDescriptor bmp = Codec_DescribeBmp();
  const std::unique_ptr<CodecOps> writer = bmp.create();
  CodecWritePage page;
  page.info.width = made.width;
  page.info.height = made.height;
  page.info.properties.SetInt(kPropImageType, made.type);
  RETURN_IF_FAILED(writer->PrepareWrite(&page));
  page.next_row = [&](MutableByteSpan row) {
    std::ranges::fill(row, Level((*rows_asked)++));
    return kOk;
  };
  CProgress progress;
  return writer->Write(stream, std::span(&page, 1), progress);
}

TEST(BmpRows, PlainRowsGoToTheFileAsTheyComeAndAFilePastFourGiBIsRefusedBeforeAnyRow) {
  const CTempFolder folder;
  const struct {
    MadePage page;
    ErrCode code;
  } kCases[] = {
      {{3000, 2000, CodecImageType::kRgb8}, kOk},
      {{3001, 3, CodecImageType::kGray8}, kOk},  // rows padded to four bytes
      {{32768, 32768, CodecImageType::kRgba8}, Codec_BmpError(ErrCommon::kTooLarge)},
  };
  for (const auto& c : kCases) {
    CFileStream file;
    ASSERT_OK(
        file.Open(folder.File("a.bmp"), FileDisposition::kCreateAlways, StreamAccess::kReadWrite));
    uint32_t rows_asked = 0;
    const CHeapPeak heap;
    EXPECT_CODE(WriteBmp(c.page, file, &rows_asked), c.code) << c.page.width;
    // A row and the file's cache, never the picture.
    EXPECT_LT(heap.Bytes(), uint64_t{1} << 20) << c.page.width;
    ASSERT_OK(file.Close());
    if (c.code != kOk) {
      EXPECT_EQ(rows_asked, 0u);
      EXPECT_EQ(Err_GetSubject(c.code),
                "32768 x 32768 pixels of 32 bits make a file of 4294967418 bytes, more than the "
                "4 GiB that a BMP file holds");
      continue;
    }
    ImagePagePtr read;
    ASSERT_OK(IQV_LoadPageFromFile(folder.File("a.bmp"), 0, &read));
    for (const uint32_t y : {0u, 1u, c.page.height - 1}) {
      uint32_t color = 0;
      ASSERT_OK(IQV_GetPixel(read.get(), static_cast<int32_t>(c.page.width) - 1,
                             static_cast<int32_t>(y), &color));
      EXPECT_EQ(color & 0xFF, Level(y)) << c.page.width << " " << y;
    }
  }
}

}  // namespace
