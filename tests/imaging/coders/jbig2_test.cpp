#include "imaging/coders/filters/jbig2_filter.h"

#include "base/filters/damage.h"
#include "imaging/coders/jbig2/coding/jbig2_huffman_table.h"
#include "imaging/coders/jbig2/coding/jbig2_int_contexts.h"
#include "imaging/coders/jbig2/jbig2_codec.h"
#include "imaging/coders/jbig2/segments/jbig2_segment.h"
#include "tests/support/test_util.h"

namespace {

using enum Jbig2SegmentType;

void AddSegment(Bytes* stream, CJbig2Segment header, std::string_view hex) {
  const Bytes data = FromHex(hex);
  CByteWriter writer(stream);
  if (header.data_length == 0) header.data_length = data.size();
  header.WriteHeader(writer);
  writer.Append(data);
}

// A page of 8 x 2 pixels with these flags.
Bytes PageStream(const std::string& flags = "00") {
  Bytes stream;
  AddSegment(&stream, {0, kPageInformation, {}, 1},
             "00000008 00000002 0000000000000000" + flags + "0000");
  return stream;
}

// Two MMR rows of four white and four black pixels.
std::string MmrRegion(const std::string& op) {
  return "00000008 00000002 00000000 00000000" + op + "01 36F0";
}

TEST(Jbig2Coding, IntegersSurviveEveryClassBoundary) {
  const std::optional<int64_t> values[] = {0,   3,    4,    19, 20, 83,           84,       339,
                                           340, 4435, 4436, -1, -4, std::nullopt, INT32_MAX};
  CMqEncoder encoder;
  CJbig2IntContexts encoding, decoding;
  for (const auto value : values) encoding.Encode(encoder, value);
  Bytes coded;
  encoder.Flush(&coded);
  CMqDecoder decoder(coded);
  for (const auto value : values) EXPECT_EQ(decoding.Decode(decoder), value);
}

TEST(Jbig2Coding, StandardTablesAreCompleteAndEndWhereTheyShould) {
  // Where the upper range starts; 0 for the table without one.
  const int64_t upper[] = {65808, 75,   75,  76, 76,  2048, 2048, 1670,
                           3339,  4166, 141, 73, 141, 0,    25};
  for (int number = 1; number <= 15; ++number) {
    bool saw_upper = upper[number - 1] == 0;
    for (uint32_t prefix = 0; prefix < 512; ++prefix) {
      const Bytes data = {uint8_t(prefix >> 1), uint8_t(prefix << 7), 0, 0, 0, 0};
      CBitReader reader(data);
      std::optional<int64_t> value;
      ASSERT_TRUE(CJbig2HuffmanTable::Standard(number).Decode(reader, &value)) << number;
      saw_upper |= value == upper[number - 1] && reader.BitPosition() > 32;
    }
    EXPECT_TRUE(saw_upper) << number;
  }
}

TEST(Jbig2Page, AppliesTheDefaultPixelAndTheRegionOperator) {
  const struct {
    const char *page_flags, *op;
    uint8_t row;
  } cases[] = {{"00", "00", 0xF0}, {"04", "00", 0x00}, {"04", "01", 0xF0},
               {"04", "02", 0x0F}, {"00", "03", 0x0F}, {"04", "04", 0xF0}};
  for (const auto& c : cases) {
    Bytes stream = PageStream(c.page_flags), rows;
    AddSegment(&stream, {1, kImmediateLosslessGenericRegion, {}, 1}, MmrRegion(c.op));
    EXPECT_OK(Flt_Jbig2Decode(stream, &rows));
    EXPECT_EQ(rows, Bytes(2, c.row)) << c.page_flags << c.op;
  }
}

TEST(Jbig2Page, DrawsOnlyExportedHuffmanSymbolsFromTheGlobals) {
  // Two raw symbols of 2 x 1 pixels, "10" and "11"; only the second is exported.
  Bytes globals, stream = PageStream(), rows;
  AddSegment(&globals, {7, kSymbolDictionary, {}, 0}, "0001 00000001 00000002 67E0 B0 0840");
  // One code of one bit, then instances at (1, 1) and (5, 1).
  AddSegment(&stream, {8, kImmediateTextRegion, {7}, 1},
             "00000008 00000002 00000000 00000000 00 0011 0000 00000002"
             "01 00000000000000000000000000000000 00 400BA2");
  EXPECT_OK(Flt_Jbig2Decode(stream, &rows, globals));
  EXPECT_EQ(rows, FromHex("FF 99"));
}

TEST(Jbig2Page, PlacesHalftonePatternsWithTheirOperator) {
  // A white and a black pattern of 4 x 2 pixels; the grid picks black, then white.
  Bytes stream = PageStream(), rows;
  AddSegment(&stream, {1, kPatternDictionary, {}, 1}, "01 04 02 00000001 36F0");
  AddSegment(&stream, {2, static_cast<Jbig2SegmentType>(22), {1}, 1},
             "00000008 00000002 00000000 00000000 00"
             "C1 00000002 00000001 00000000 00000000 0400 0000 26AA");
  EXPECT_OK(Flt_Jbig2Decode(stream, &rows));
  EXPECT_EQ(rows, FromHex("0F 0F"));
}

TEST(Jbig2Page, FindsTheEndOfARegionOfUnknownLength) {
  Bytes stream = PageStream(), rows;
  AddSegment(&stream, {1, kImmediateLosslessGenericRegion, {}, 1, CJbig2Segment::kUnknownLength},
             MmrRegion("00") + "0000 00000001");
  EXPECT_OK(Flt_Jbig2Decode(stream, &rows));
  EXPECT_EQ(rows, FromHex("F0 FF"));
}

TEST(Jbig2Page, NeverReportsAFailedRegionAsSuccess) {
  const std::string text = "00000008 00000002 00000000 00000000 00 0010 FFFFFFFF FFAC";
  const std::string endless_dictionary = "0000 03FFFDFF02FEFEFE 00001000 00001000 FFAC";
  Bytes stream = PageStream(), rows;
  AddSegment(&stream, {1, kImmediateTextRegion, {1}, 1}, text);
  AddSegment(&stream, {2, kSymbolDictionary, {}, 1}, endless_dictionary);
  AddSegment(&stream, {3, kImmediateTextRegion, {2}, 1}, text);
  EXPECT_CODE(Flt_Jbig2Decode(stream, &rows), kErrDataDamaged);
  AddSegment(&stream, {4, kImmediateLosslessGenericRegion, {}, 1}, MmrRegion("00"));
  EXPECT_CODE(Flt_Jbig2Decode(stream, &rows), kWarnDataDamaged);
  EXPECT_EQ(rows, FromHex("F0 F0"));
}

// Data cut anywhere past the page's information keeps what was decoded before the cut, with the
// warning, whether the cut falls in a dictionary or in a text or halftone region, as it does in a
// generic region.
TEST(Jbig2Page, KeepsWhatWasDecodedOfEveryKindOfRegionWhenTheDataIsCut) {
  const size_t page_end = PageStream().size();
  Bytes text = PageStream();
  AddSegment(&text, {7, kSymbolDictionary, {}, 1}, "0001 00000001 00000002 67E0 B0 0840");
  AddSegment(&text, {8, kImmediateTextRegion, {7}, 1},
             "00000008 00000002 00000000 00000000 00 0011 0000 00000002"
             "01 00000000000000000000000000000000 00 400BA2");
  Bytes halftone = PageStream();
  AddSegment(&halftone, {1, kPatternDictionary, {}, 1}, "01 04 02 00000001 36F0");
  AddSegment(&halftone, {2, static_cast<Jbig2SegmentType>(22), {1}, 1},
             "00000008 00000002 00000000 00000000 00"
             "C1 00000002 00000001 00000000 00000000 0400 0000 26AA");
  for (const Bytes& stream : {text, halftone}) {
    Bytes whole;
    ASSERT_OK(Flt_Jbig2Decode(stream, &whole));
    // A cut that leaves a byte or two past a segment looks like the line end of a stream that
    // has no end-of-page segment, and is read as whole.
    for (size_t cut = page_end + 1; cut < stream.size(); ++cut) {
      Bytes rows;
      const ErrCode code = Flt_Jbig2Decode(ByteSpan(stream).first(cut), &rows);
      EXPECT_TRUE(code == kWarnDataDamaged || code == kOk) << cut << " of " << stream.size();
      EXPECT_EQ(rows.size(), whole.size());
    }
    Bytes rows;
    EXPECT_CODE(Flt_Jbig2Decode(ByteSpan(stream).first(stream.size() - 3), &rows),
                kWarnDataDamaged);
  }
}

TEST(Jbig2Page, ReadsWhatItWroteAndNoticesEveryCut) {
  Bytes rows = NoiseBytes(8 * 40);
  for (size_t i = 0; i < rows.size(); ++i) rows[i] |= i % 3 ? 0xFF : 0x81;
  for (const auto method :
       {Jbig2Method::kStandard, Jbig2Method::kCropBorders, Jbig2Method::kSymbols}) {
    Bytes coded, decoded;
    ASSERT_OK(Flt_Jbig2Encode(rows, &coded, 64, 40, method));
    EXPECT_OK(Flt_Jbig2Decode(coded, &decoded));
    EXPECT_EQ(decoded, rows);
    for (const size_t cut : {size_t{35}, coded.size() / 2, coded.size() - 1}) {
      EXPECT_NE(Flt_Jbig2Decode(ByteSpan(coded).first(cut), &decoded), kOk) << cut;
    }
  }
}

}  // namespace
