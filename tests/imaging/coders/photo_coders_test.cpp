#include "imaging/coders/filters/dct_filter.h"
#include "imaging/coders/filters/jpx_filter.h"
#include "imaging/coders/jpeg/jpeg_codec.h"
#include "imaging/coders/jpx/jpx_layout.h"
#include "tests/support/test_util.h"

namespace {

constexpr uint32_t kSide = 64;

Bytes RedBgr() {
  Bytes rows;
  for (uint32_t i = 0; i < kSide * kSide; ++i) rows.insert(rows.end(), {0, 0, 255});
  return rows;
}

void ExpectRedRgb(const Bytes& rows) {
  ASSERT_EQ(rows.size(), kSide * kSide * 3);
  EXPECT_GT(rows[0], 250);
  EXPECT_LT(rows[1] + rows[2], 6);
}

TEST(PhotoFilters, RedStaysRed) {
  for (const uint32_t precision : {8, 12}) {
    Bytes coded, rows;
    ASSERT_OK(
        CJpegCodec::Encode({kSide, kSide, true, 90, precision}, Codec_RowsFrom(RedBgr()), &coded));
    JpegHeader header;
    ASSERT_OK(CJpegCodec::ReadHeader(coded, &header));
    EXPECT_EQ(header.precision, precision);
    EXPECT_EQ(header.dpi_x, 0u);
    EXPECT_OK(Flt_DctDecode(coded, &rows, JpegColorSpace::kRgb));
    ExpectRedRgb(rows);
  }
  Bytes coded, rows;
  ASSERT_OK(Flt_JpxEncode(RedBgr(), &coded, kSide, kSide, 3, 50));
  EXPECT_OK(Flt_JpxDecode(coded, &rows));
  ExpectRedRgb(rows);
}

TEST(PhotoFilters, ReportDamageShortInputAndLimits) {
  const Bytes noise = NoiseBytes(kSide * kSide);
  Bytes jpeg, jpx, rows;
  ASSERT_OK(Flt_DctEncode(noise, &jpeg, kSide, kSide, true, 90));
  ASSERT_OK(Flt_JpxEncode(noise, &jpx, kSide, kSide, 1, 100));
  const auto gray = JpegColorSpace::kGray;
  EXPECT_CODE(Flt_DctDecode(ByteSpan(jpeg).first(jpeg.size() / 2), &rows, gray),
              kWarnCodecsCorrupted);
  EXPECT_EQ(rows.size(), noise.size());
  EXPECT_OK(Flt_DctDecode(ByteSpan(jpeg).first(jpeg.size() - 2), &rows, gray));
  EXPECT_CODE(Flt_JpxDecode(ByteSpan(jpx).first(jpx.size() / 2), &rows), kWarnCodecsCorrupted);
  EXPECT_CODE(Flt_DctDecode(noise, &rows, gray), kErrCodecsInvalid);
  EXPECT_CODE(Flt_JpxDecode(noise, &rows), kErrCodecsInvalid);
  EXPECT_CODE(Flt_DctDecode(jpeg, &rows, gray, 100), kErrFltOutOfMemory);
  EXPECT_CODE(Flt_JpxDecode(jpx, &rows, nullptr, 100), kErrFltOutOfMemory);
  EXPECT_CODE(Flt_DctEncode(noise, &jpeg, kSide, kSide + 1, true, 90), kErrCodecsArgument);
  EXPECT_CODE(Flt_DctEncode(noise, &jpeg, 0, 1, true, 90), kErrCodecsCompression);
}

TEST(Jpx, SmallAndOneBitPicturesAreExact) {
  const Bytes samples = {1, 0, 0, 0, 0, 0, 0, 1, 0, 1};
  Bytes file, rows;
  ASSERT_OK(Codec_JpxEncode({10, 1, 1, 1, JpxFormat::kJp2, 95}, Codec_RowsFrom(samples), &file));
  JpxHeader header;
  EXPECT_OK(Flt_JpxDecode(file, &rows, &header));
  EXPECT_EQ(header.bits, 1u);
  EXPECT_EQ(rows, FromHex("81 40"));

  const Bytes box_of_length_zero = FromHex("0000000C 6A502020 0D0A870A 00000000 66726565 0000");
  EXPECT_CODE(Flt_JpxInfo(box_of_length_zero, &header), kErrCodecsInvalid);
}

// A tile-part that claims more than the data holds, or less than its header, is marked, so that
// the lenient decoding does not reserve what it claims, and still gives what there is.
TEST(Jpx, MarksATilePartOfAWrongLength) {
  Bytes whole, rows;
  ASSERT_OK(Flt_JpxEncode(NoiseBytes(kSide * kSide), &whole, kSide, kSide, 1, 100));
  const size_t tile_part = AsText(whole).find("\xFF\x90");
  ASSERT_NE(tile_part, std::string_view::npos);
  Bytes claims_2_gb(whole.begin(), whole.begin() + whole.size() / 2);
  std::ranges::copy(FromHex("80000000"), claims_2_gb.begin() + tile_part + 6);
  Bytes shorter_than_its_header = whole;
  std::ranges::copy(FromHex("0000000C"), shorter_than_its_header.begin() + tile_part + 6);

  for (const auto& [data, overlong] : {std::pair{ByteSpan(whole), false},
                                       {ByteSpan(whole).first(whole.size() / 2), true},
                                       {ByteSpan(claims_2_gb), true},
                                       {ByteSpan(shorter_than_its_header), true}}) {
    JpxLayout layout;
    ASSERT_OK(Codec_JpxReadLayout(data, &layout));
    EXPECT_EQ(layout.tile_part_to_mend, overlong ? std::optional(tile_part + 6) : std::nullopt);
    rows.clear();
    EXPECT_CODE(Flt_JpxDecode(data, &rows), overlong ? kWarnCodecsCorrupted : kOk);
    EXPECT_EQ(rows.size(), kSide * kSide);
  }
}

}  // namespace
