#include "base/error_registry.h"
#include "base/filters/ccitt.h"
#include "base/text/format.h"
#include "imaging/coders/filters/dct_filter.h"
#include "imaging/coders/filters/jpx_filter.h"
#include "imaging/core/iqv_page.h"
#include "pdf/edit/pdfe_errors.h"
#include "pdf/edit/pdfe_extract.h"
#include "tests/support/heap_peak.h"
#include "tests/support/pdf_builder.h"
#include "tests/support/test_util.h"

namespace {

constexpr uint64_t kMiB = 1 << 20;

// A page that draws one picture, object 5.
class PictureBounds : public testing::Test {
 protected:
  void Open(std::string_view entries, ByteSpan data) {
    const std::string file = BuildOnePagePdf(
        "/Contents 4 0 R/Resources<</XObject<</I 5 0 R>>>>",
        {StreamObject("", "100 0 0 100 0 0 cm /I Do"), StreamObject(entries, data)});
    document_.reset();
    ASSERT_OK(PDFE_CreateDocument(&document_));
    ASSERT_OK(PDFE_OpenFile(document_.get(), folder_.Write("in.pdf", AsBytes(file))));
    uint32_t count = 0;
    PlacementMatrix matrix;
    ASSERT_OK(PDFE_GetPageImageCount(document_.get(), 0, &count));
    ASSERT_OK(PDFE_GetPageImage(document_.get(), 0, 0, &id_, &matrix));
  }

  // The picture, and the most memory that decoding it took.
  ErrCode Decode(ImagePagePtr* picture, uint64_t* peak) {
    const CHeapPeak heap;
    const ErrCode code = PDFE_GetImage(document_.get(), id_, picture);
    *peak = heap.Bytes();
    return code;
  }

  // A 64 x 64 grey picture.
  Bytes Jpeg(bool progressive) {
    const std::string interlace = progressive ? "-interlace JPEG" : "";
    EXPECT_EQ(folder_.Run("convert -size 64x64 gradient: " + interlace + " picture.jpg"), 0);
    return folder_.Read("picture.jpg");
  }

  CTempFolder folder_;
  PdfEditDocumentPtr document_;
  int32_t id_ = -1;
};

// Byte-aligned one-dimensional rows code alike, so that a row's code repeats.
Bytes FaxRows(uint32_t columns, uint32_t black, size_t count) {
  Bytes row((columns + 7) / 8, 0);
  for (uint32_t x = black; x < columns; ++x) row[x / 8] |= 0x80 >> x % 8;
  Bytes coded;
  EXPECT_OK(Flt_CcittEncode(
      row, &coded, {.columns = columns, .rows = 1, .end_of_block = false, .row_alignment = 8}));
  Bytes rows;
  for (size_t i = 0; i < count; ++i) AppendBytes(&rows, coded);
  return rows;
}

TEST_F(PictureBounds, CcittRowsEndAtThePicturesWidthAndHeight) {
  const struct {
    uint32_t width;
    uint32_t columns;
    size_t rows;
    std::string_view params;
  } kCases[] = {
      {100, 200000, 2000, "/Rows 200000"},  // far wider rows than the picture
      {100, 100, 1000000, ""},              // far more rows, and none declared
      {16, 8, 100, "/Rows 100"},            // narrower rows: the rest is white
  };
  for (const auto& c : kCases) {
    const std::string entries = Str_FormatA(
        "/Subtype/Image/Width %u/Height 100/ColorSpace/DeviceGray/BitsPerComponent 1"
        "/Filter/CCITTFaxDecode"
        "/DecodeParms<</K 0/Columns %u/EncodedByteAlign true/EndOfBlock false%s>>",
        c.width, c.columns, c.params);
    const Bytes data = FaxRows(c.columns, 4, c.rows);
    Open(entries, data);
    ImagePagePtr picture;
    uint64_t peak = 0;
    ASSERT_OK(Decode(&picture, &peak)) << c.columns;
    // The coded data is read whole; the rows it would give beyond the picture are not.
    EXPECT_LT(peak, 2 * data.size() + kMiB) << c.columns;
    int32_t width = 0, height = 0;
    ASSERT_OK(IQV_GetPageSize(picture.get(), &width, &height));
    EXPECT_EQ(width, static_cast<int32_t>(c.width));
    EXPECT_EQ(height, 100);
    for (const auto& [x, y, expected] : {std::tuple{0, 0, 0u},
                                         {5, 99, 0xFFFFFFu},
                                         {static_cast<int32_t>(c.width) - 1, 50, 0xFFFFFFu}}) {
      uint32_t color = 0;
      ASSERT_OK(IQV_GetPixel(picture.get(), x, y, &color));
      EXPECT_EQ(color & 0xFFFFFF, expected) << c.columns << " " << x;
    }
  }
}

// Gives the header's width and height the value.
void Claim(Bytes* data, size_t offset, uint32_t value, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i) (*data)[offset + i] = value >> 8 * (bytes - 1 - i) & 0xFF;
}

// Of a sequential frame, or a progressive one.
Bytes JpegClaiming(Bytes jpeg, uint32_t side) {
  for (size_t i = 0; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] != 0xFF || (jpeg[i + 1] != 0xC0 && jpeg[i + 1] != 0xC2)) continue;
    Claim(&jpeg, i + 5, side, 2);
    Claim(&jpeg, i + 7, side, 2);
    break;
  }
  return jpeg;
}

// One tile, as large as the picture.
Bytes JpxClaiming(uint32_t side) {
  Bytes jpx;
  EXPECT_OK(Flt_JpxEncode(Bytes(64 * 64, 0x80), &jpx, 64, 64, 1, 100));
  constexpr size_t kSize = 8;  // after SOC, the SIZ marker, its length and Rsiz
  constexpr size_t kTileSize = kSize + 16;
  for (const size_t offset : {kSize, kSize + 4, kTileSize, kTileSize + 4})
    Claim(&jpx, offset, side, 4);
  return jpx;
}

TEST_F(PictureBounds, PicturesLargerThanTheProgramHandlesAreRefusedByTheirSize) {
  const std::string gray = "/Subtype/Image/ColorSpace/DeviceGray/BitsPerComponent 8";
  const struct {
    std::string entries;
    Bytes data;
    std::string_view subject;
  } kCases[] = {
      {gray + "/Width 40000/Height 40000", Bytes(16, 0),
       "a picture of 40000 x 40000 pixels is larger than the program handles"},
      {gray + "/Width 4294967297/Height 4294967297", Bytes(16, 0),
       "a picture of 4294967297 x 4294967297 pixels is larger than the program handles"},
      {gray + "/Width 100/Height 100/Filter/DCTDecode", JpegClaiming(Jpeg(false), 60000),
       "its data declares 60000 x 60000 pixels, more than the program handles"},
      // Its pixels fit, but the coefficients of every scan would take 1.7 GiB.
      {gray + "/Width 100/Height 100/Filter/DCTDecode", JpegClaiming(Jpeg(true), 30000),
       "its data declares 30000 x 30000 pixels, more than the program handles"},
      // Of gray samples that fit, the decoder's own buffers would take 1.2 GiB.
      {gray + "/Width 100/Height 100/Filter/JPXDecode", JpxClaiming(18000),
       "its data declares 18000 x 18000 pixels, more than the program handles"},
  };
  for (const auto& c : kCases) {
    Open(c.entries, c.data);
    ImagePagePtr picture;
    uint64_t peak = 0;
    EXPECT_CODE(Decode(&picture, &peak), kErrEditImageTooLarge) << c.subject;
    EXPECT_EQ(Err_GetSubject(kErrEditImageTooLarge), c.subject);
    EXPECT_LT(peak, 64 * kMiB) << c.subject;
  }
}

}  // namespace
