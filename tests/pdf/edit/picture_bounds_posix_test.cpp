#include "base/error_registry.h"
#include "base/filters/ccitt.h"
#include "base/filters/flate.h"
#include "base/text/format.h"
#include "imaging/coders/filters/dct_filter.h"
#include "imaging/coders/filters/jpx_filter.h"
#include "imaging/core/iqv_page.h"
#include "pdf/edit/pdfe_errors.h"
#include "pdf/edit/pdfe_extract.h"
#include "tests/pdf/edit/one_picture_page.h"
#include "tests/support/heap_peak.h"
#include "tests/support/test_util.h"

namespace {

constexpr uint64_t kMiB = 1 << 20;

// Pictures decoded whole, and the most memory that decoding them takes.
class PictureBounds : public OnePicturePage {
 protected:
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
       "its data declares 30000 x 30000 pixels in several scans, whose decoding would hold more "
       "than the 1 GiB that the program gives a picture's coefficients"},
      // Of gray samples that fit, the decoder's own buffers would take 1.2 GiB.
      {gray + "/Width 100/Height 100/Filter/JPXDecode", JpxClaiming(18000),
       "its data declares 18000 x 18000 pixels, whose decoding would hold more than the 1 GiB "
       "that the program gives a decoder besides the picture"},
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

// Colour rows whose pixels tell where they are.
uint32_t Pattern(uint32_t x, uint32_t y) {
  return ((x * 7 + y) & 0xFF) | (y * 3 & 0xFF) << 8 | ((x ^ y) & 0xFF) << 16;
}

Bytes PatternRows(uint32_t width, uint32_t height) {
  Bytes rows;
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const uint32_t rgb = Pattern(x, y);
      rows.insert(rows.end(), {uint8_t(rgb), uint8_t(rgb >> 8), uint8_t(rgb >> 16)});
    }
  }
  return rows;
}

// Rows of `row_size` bytes under PNG predictors, None and Up by turns.
Bytes PngPredicted(ByteSpan rows, size_t row_size) {
  Bytes coded;
  for (size_t start = 0; start < rows.size(); start += row_size) {
    const bool up = start / row_size % 2 == 1;
    coded.push_back(up ? 2 : 0);
    for (size_t i = start; i < start + row_size; ++i)
      coded.push_back(static_cast<uint8_t>(rows[i] - (up ? rows[i - row_size] : 0)));
  }
  return coded;
}

// Each sample less the one of the pixel to its left.
Bytes TiffPredicted(ByteSpan rows, size_t row_size) {
  Bytes coded(rows.begin(), rows.end());
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i % row_size >= 3) coded[i] = static_cast<uint8_t>(rows[i] - rows[i - 3]);
  }
  return coded;
}

TEST_F(PictureBounds, FlateSamplesGoIntoThePictureAsTheyAreInflated) {
  constexpr uint32_t kSide = 1000;
  constexpr size_t kRow = 3 * kSide;
  const Bytes rows = PatternRows(kSide, kSide);
  const std::string rgb = Str_FormatA(
      "/Subtype/Image/Width %u/Height %u/ColorSpace/DeviceRGB/BitsPerComponent "
      "8/Filter/FlateDecode",
      kSide, kSide);
  const struct {
    std::string_view params;
    Bytes data;
    bool is_cut;
    bool holds_samples;
  } kCases[] = {
      {"", rows, false, false},
      {"/DecodeParms<</Predictor 15/Colors 3/Columns 1000>>", PngPredicted(rows, kRow), false,
       false},
      {"/DecodeParms<</Predictor 2/Colors 3/Columns 1000>>", TiffPredicted(rows, kRow), false,
       false},
      // Predictor rows of half the picture's are undone over all the samples at once.
      {"/DecodeParms<</Predictor 15/Colors 3/Columns 500>>", PngPredicted(rows, kRow / 2), false,
       true},
      {"", rows, true, false},
  };
  for (const auto& c : kCases) {
    Bytes coded;
    ASSERT_OK(Flt_FlateEncode(c.data, &coded));
    if (c.is_cut) coded.resize(coded.size() / 2);
    Open(rgb + std::string(c.params), coded);
    ImagePagePtr picture;
    uint64_t peak = 0;
    EXPECT_CODE(Decode(&picture, &peak), c.is_cut ? kWarnEditPartialImage : kOk) << c.params;
    // The picture itself takes as much as the samples.
    EXPECT_EQ(peak > 2 * rows.size(), c.holds_samples) << c.params << " " << peak;
    for (const auto& [x, y] :
         {std::pair{0u, 0u}, {kSide - 1, 1}, {700, 901}, {kSide - 1, kSide - 1}}) {
      uint32_t color = 0;
      ASSERT_OK(
          IQV_GetPixel(picture.get(), static_cast<int32_t>(x), static_cast<int32_t>(y), &color));
      // Cut in half, the data holds the first rows and not the last.
      if (c.is_cut && y == 901) continue;
      const uint32_t expected = c.is_cut && y == kSide - 1 ? 0xFFFFFF : Pattern(x, y);
      EXPECT_EQ(color & 0xFFFFFF, expected) << c.params << " " << x << " " << y;
    }
  }
}

}  // namespace
