#include "base/io/mem_stream.h"
#include "imaging/codecs/iqv_image.h"
#include "pdf/writer/resources/image.h"
#include "tests/pdf/writer/writer_test.h"

namespace {

struct RowsCase {
  const char* name;
  PagePixelType type;
  uint32_t colors;  // 0: any
  uint32_t format;
  bool flate;          // every class of picture compressed with Flate, else the defaults
  bool large = false;  // of JPEG data beyond what Flate takes before it starts

  friend void PrintTo(const RowsCase& tested, std::ostream* out) { *out << tested.name; }
};

ImagePagePtr LargeNoise() {
  ImagePagePtr picture;
  EXPECT_OK(IQV_CreatePage(300, 200, PagePixelType::kRgb24, 0, &picture));
  ImgRows rows;
  EXPECT_OK(IQV_LockRows(picture.get(), 0, 200, &rows));
  for (int32_t y = 0; y < rows.height; ++y) {
    const Bytes noise = NoiseBytes(rows.row_bytes, y + 1);
    std::ranges::copy(noise, rows.Row(y).begin());
  }
  IQV_UnlockRows(picture.get(), &rows);
  return picture;
}

// The file of a picture, opened as ImagesToPDF opens one.
ImagePtr SavedAndOpened(ImagePagePtr picture, uint32_t format, Bytes* file) {
  EXPECT_OK(IQV_SetPageInt(picture.get(), kPropFormat, static_cast<int32_t>(format)));
  ImagePtr image;
  EXPECT_OK(IQV_CreateImage(&image));
  EXPECT_OK(IQV_InsertPage(image.get(), 0, std::move(picture)));
  CMemBufStream stream;
  EXPECT_OK(IQV_SaveImageToStream(image.get(), stream));
  *file = ToBytes(stream.GetData());
  ImagePtr opened;
  EXPECT_OK(IQV_CreateImage(&opened));
  EXPECT_OK(IQV_OpenImageMemory(opened.get(), *file));
  return opened;
}

class PictureRows : public WriterTest, public testing::WithParamInterface<RowsCase> {};

// The rows read twice from the file, for the layout and for the coder, give the same XObject as
// the picture decoded whole, which the document then shares between the two.
TEST_P(PictureRows, GiveTheDataOfThePictureDecodedWhole) {
  const RowsCase& tested = GetParam();
  if (tested.flate) {
    ASSERT_OK(PDFW_SetCompression(&document_, false, false, kPdfwMethodFlate, 0, kPdfwMethodFlate,
                                  kPdfwMethodFlate));
  }
  Bytes file;
  const ImagePtr image = SavedAndOpened(
      tested.large ? LargeNoise() : NoisePicture(tested.type, tested.colors), tested.format, &file);
  CImagePage* page = nullptr;
  ASSERT_OK(IQV_PeekPage(image.get(), 0, &page));
  ImagePagePtr rows;
  ASSERT_OK(IQV_CopyPageRows(page, &rows));
  uint32_t state = 0;
  ASSERT_OK(IQV_GetPageState(rows.get(), &state));
  EXPECT_EQ(state, kImgStatePending | kImgStateRowsInFile);
  ImagePagePtr whole;
  ASSERT_OK(IQV_CopyPage(page, &whole));
  const uint32_t by_rows = Add(std::move(rows));
  const uint32_t decoded = Add(std::move(whole));
  ASSERT_OK(PDFW_PrepareImage(&document_, by_rows));
  ASSERT_OK(PDFW_PrepareImage(&document_, decoded));
  const CPdfImageXObject* first = document_.FindImage(by_rows)->XObject();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, document_.FindImage(decoded)->XObject());
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PictureRows,
    testing::Values(RowsCase{"PngColour", PagePixelType::kRgb24, 0, kFormatPng, false},
                    RowsCase{"PngColourLarge", PagePixelType::kRgb24, 0, kFormatPng, false, true},
                    RowsCase{"TiffColourLarge", PagePixelType::kRgb24, 0, kFormatTiff, false, true},
                    RowsCase{"PngColourFlate", PagePixelType::kRgb24, 0, kFormatPng, true},
                    RowsCase{"PngFewColours", PagePixelType::kRgb24, 12, kFormatPng, true},
                    RowsCase{"PngGray", PagePixelType::kGray8, 0, kFormatPng, false},
                    RowsCase{"PngTwoLevels", PagePixelType::kIndexed1, 0, kFormatPng, false},
                    RowsCase{"PngTwoLevelsFlate", PagePixelType::kIndexed1, 0, kFormatPng, true},
                    RowsCase{"TiffColour", PagePixelType::kRgb24, 0, kFormatTiff, true},
                    RowsCase{"TiffFewColours", PagePixelType::kRgb24, 5, kFormatTiff, false},
                    RowsCase{"TiffGray", PagePixelType::kGray8, 0, kFormatTiff, true},
                    RowsCase{"GifColour", PagePixelType::kRgb24, 0, kFormatGif, false},
                    RowsCase{"GifFewColours", PagePixelType::kRgb24, 3, kFormatGif, true}),
    [](const testing::TestParamInfo<RowsCase>& info) { return std::string(info.param.name); });

// A page that is not in a file, or is decoded already, has no rows to read again.
// A stream or span coded a piece at a time is coded as its bytes would be whole: across the sizes
// at which Flate's tables grow and the pieces end, and for the filters that may follow JPEG data.
TEST(StreamEncoding, CodesAStreamAsItsBytesWhole) {
  const FilterList chains[] = {
      {}, Flt_FlateList(false), Flt_FlateList(true), {{FilterKind::kAscii85}}};
  for (const size_t size : {size_t{1}, size_t{8191}, size_t{8192}, size_t{1} << 20,
                            (size_t{1} << 20) + 1, (size_t{2} << 20) + 3}) {
    const Bytes data = NoiseBytes(size, static_cast<uint32_t>(size), size > 8192 ? 256 : 7);
    for (const FilterList& filters : chains) {
      Bytes whole, pieces, from_span;
      ASSERT_OK(Flt_EncodeStream(data, &whole, filters));
      CMemStream stream(data);
      const auto gather = [](Bytes* into) {
        return [into](ByteSpan piece) {
          AppendBytes(into, piece);
          return kOk;
        };
      };
      ASSERT_OK(Flt_EncodeStreamTo(stream, gather(&pieces), filters));
      ASSERT_OK(Flt_EncodeStreamTo(data, gather(&from_span), filters));
      EXPECT_EQ(pieces, whole) << size << " bytes, " << filters.size() << " filters";
      EXPECT_EQ(from_span, whole) << size << " bytes, " << filters.size() << " filters";
    }
  }
}

TEST_F(WriterTest, OnlyAPageStillInItsFileSharesItsRows) {
  ImagePagePtr rows;
  EXPECT_CODE(IQV_CopyPageRows(NoisePicture(PagePixelType::kRgb24, 0).get(), &rows),
              kErrImgNotDecoded);
  Bytes file;
  const ImagePtr image = SavedAndOpened(NoisePicture(PagePixelType::kRgb24, 0), kFormatPng, &file);
  CImagePage* page = nullptr;
  ASSERT_OK(IQV_PeekPage(image.get(), 0, &page));
  ASSERT_OK(IQV_DecodePage(page));
  EXPECT_CODE(IQV_CopyPageRows(page, &rows), kErrImgNotDecoded);
}

}  // namespace
