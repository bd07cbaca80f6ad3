#include "base/filters/ascii.h"
#include "base/filters/ccitt.h"
#include "base/filters/damage.h"
#include "base/filters/flate.h"
#include "base/filters/lzw.h"
#include "base/filters/run_length.h"
#include "base/io/mem_buf_stream.h"
#include "tests/support/test_util.h"

namespace {

ErrCode DecodeLzw(ByteSpan input, Bytes* output) { return Flt_LzwDecode(input, output); }
ErrCode DecodeFlate(ByteSpan input, Bytes* output) { return Flt_FlateDecode(input, output); }
ErrCode DecodeRunLength(ByteSpan input, Bytes* output) {
  return Flt_RunLengthDecode(input, output);
}

TEST(Filters, KnownAnswersAndDamagedInput) {
  const struct {
    FilterFunction filter;
    Bytes input;
    Bytes output;
    ErrCode code = kOk;
  } cases[] = {
      {Flt_AsciiHexDecode, ToBytes(AsBytes("61 6\n24>7")), FromHex("616240")},
      {Flt_Ascii85Decode, ToBytes(AsBytes("z87cUR!!~>")), FromHex("00000000 48656C6C 00")},
      {Flt_Ascii85Decode, ToBytes(AsBytes("87cUR")), FromHex("48656C6C"), kErrIoTooLarge},
      {Flt_RunLengthEncode, {1, 1, 1, 2, 3, 4, 4}, FromHex("FE01 010203 FF04 80")},
      {DecodeRunLength, FromHex("FF07 0201"), {7, 7, 1}, kWarnDataDamaged},
      {DecodeRunLength, FromHex("FF"), {}, kErrDataDamaged},
      {DecodeLzw, FromHex("800B6050220C0C8501"), {45, 45, 45, 45, 45, 65, 45, 45, 45, 66}},
      {DecodeLzw, FromHex("00830404"), {65}},  // the old TIFF variant
      // A table code straight after a clear code, and no end code.
      {DecodeLzw, FromHex("80106010 28"), {65}, kWarnDataDamaged},
      {DecodeLzw, FromHex("800B6050220C"), {45, 45, 45, 45, 45, 65}, kWarnDataDamaged},  // no end
      {DecodeLzw, FromHex("FF80"), {}, kErrDataDamaged},  // a code not in the table
      {DecodeLzw, {}, {}, kErrDataDamaged},
      {DecodeFlate, FromHex("789C 030000000001"), {}},
      {DecodeFlate, FromHex("7801 010400FBFF 6162"), {'a', 'b'}, kWarnDataDamaged},
      {DecodeFlate, FromHex("7820 00000001 0300"), {}, kErrDataDamaged},  // wants a dictionary
  };
  for (const auto& test : cases) {
    CMemBufStream source(test.input), destination;
    EXPECT_CODE(Flt_Apply(destination, source, 0, -1, test.filter), test.code) << &test - cases;
    EXPECT_EQ(destination.TakeData(), test.output) << &test - cases;
  }
}

TEST(Filters, FlateStopsAtItsLimit) {
  Bytes coded, decoded;
  ASSERT_OK(Flt_FlateEncode(Bytes(50000), &coded));
  EXPECT_OK(Flt_FlateDecode(coded, &decoded, 50000));
  EXPECT_CODE(Flt_FlateDecode(coded, &decoded, 49999), kErrFltOutOfMemory);
}

// Runs and repeats make strings of many bytes, some of which end with their own first byte; the
// cuts fall inside them.
TEST(Filters, LzwKeepsLongStringsAndStopsAtItsLimit) {
  Bytes plain(3000, 'a');
  const Bytes noise = NoiseBytes(700);
  for (int i = 0; i < 5; ++i) plain.insert(plain.end(), noise.begin(), noise.end());
  Bytes coded;
  ASSERT_OK(Flt_LzwEncode(plain, &coded));
  for (const size_t limit : {size_t{0}, size_t{77}, size_t{2999}, size_t{5801}, plain.size()}) {
    Bytes decoded = {1, 2};
    EXPECT_CODE(Flt_LzwDecode(coded, &decoded, true, limit),
                limit < plain.size() ? kErrCoderOutOfMemory : kOk);
    Bytes expected = {1, 2};
    AppendBytes(&expected, ByteSpan(plain).first(limit));
    EXPECT_TRUE(decoded == expected) << limit;
  }
}

TEST(Filters, FaxRoundTripsWithEveryOption) {
  Bytes rows = NoiseBytes(400 * 30, 5, 3);
  std::fill_n(rows.begin() + 800, 1300, 0xFF);
  for (int options = 0; options < 24; ++options) {
    const FaxParams params = {.k = options / 8 - 1,
                              .columns = 3200,
                              .rows = 30,
                              .end_of_line = (options & 1) != 0,
                              .end_of_block = (options & 2) != 0,
                              .row_alignment = options & 4 ? 8u : 1u};
    Bytes coded, decoded;
    ASSERT_OK(Flt_CcittEncode(rows, &coded, params));
    ASSERT_OK(Flt_CcittDecode(coded, &decoded, params));
    EXPECT_TRUE(decoded == rows) << options;
  }
  Bytes output;
  EXPECT_CODE(Flt_CcittDecode(rows, &output, {.columns = 0}), kErrCoderCompression);
}

// A picture's own size cuts or pads the coded rows, and ends them. Fewer rows than it, or than the
// parameters, ask are damage; none at all cannot be read.
TEST(Filters, FaxRowsTakeTheSizeGiven) {
  const Bytes rows = FromHex("0F F0  3C C3  5A A5  FF 00");
  const FaxParams params = {.k = -1, .columns = 16};
  Bytes coded;
  ASSERT_OK(Flt_CcittEncode(rows, &coded, params));
  const struct {
    FaxOutputSize size;
    uint32_t params_rows;
    size_t coded_bytes;
    std::string_view expected;
    ErrCode code;
  } kCases[] = {
      {{}, 0, coded.size(), "0FF0 3CC3 5AA5 FF00", kOk},
      {{}, 4, coded.size(), "0FF0 3CC3 5AA5 FF00", kOk},
      {{.columns = 8, .rows = 2}, 0, coded.size(), "0F 3C", kOk},
      {{.columns = 12, .rows = 3}, 0, coded.size(), "0FF0 3CC3 5AA5", kOk},  // whole bytes
      {{.columns = 24, .rows = 9},
       0,
       coded.size(),
       "0FF0FF 3CC3FF 5AA5FF FF00FF",
       kWarnDataDamaged},
      {{}, 9, coded.size(), "0FF0 3CC3 5AA5 FF00", kWarnDataDamaged},
      {{.columns = 16, .rows = 4}, 0, 0, "", kErrDataDamaged},
  };
  for (const auto& c : kCases) {
    Bytes decoded;
    FaxParams given = params;
    given.rows = c.params_rows;
    EXPECT_CODE(Flt_CcittDecode(ByteSpan(coded).first(c.coded_bytes), &decoded, given,
                                kFltMaxOutput, c.size),
                c.code)
        << c.expected;
    EXPECT_TRUE(decoded == FromHex(c.expected)) << c.expected;
  }
}

}  // namespace
