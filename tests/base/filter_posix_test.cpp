// The filters against qpdf, poppler and libtiff.

#include "base/bit_io.h"
#include "base/filters/ascii.h"
#include "base/filters/ccitt.h"
#include "base/filters/flate.h"
#include "base/filters/lzw.h"
#include "base/filters/run_length.h"
#include "base/text/format.h"
#include "tests/support/pdf_builder.h"
#include "tests/support/test_util.h"

namespace {

constexpr uint32_t kWidth = 2800;

// Rows in which every run length of both colours occurs, shifted a little from row to row.
Bytes FaxPicture() {
  Bytes picture;
  CBitWriter writer(&picture);
  for (uint32_t run = 0; run < kWidth; run += run < 70 ? 1 : 31) {
    for (const uint32_t colour : {0, 0, 1}) {
      for (uint32_t x = 0; x < kWidth; ++x) writer.Write((x < run || x % 97 == run) ^ colour, 1);
    }
  }
  return picture;
}

// The one strip of a TIFF file that tiffcp made of the picture.
Bytes TiffStrip(const CTempFolder& folder, ByteSpan picture, const char* compression) {
  const std::string header = Str_FormatA("P4\n%d %d\n", kWidth, picture.size() * 8 / kWidth);
  folder.Write("in.pbm", AsBytes(header + std::string(AsText(picture))));
  std::string place;
  EXPECT_EQ(
      folder.Run(Str_FormatA("ppm2tiff -c none in.pbm a.tif && tiffcp -r 9999 -c %s a.tif b.tif && "
                             "tiffinfo -s b.tif | sed -n 's/.*0: *\\[//p'",
                             compression),
                 &place),
      0);
  size_t offset = 0, length = 0;
  EXPECT_EQ(sscanf(place.c_str(), "%zu, %zu", &offset, &length), 2) << place;
  return ToBytes(ByteSpan(folder.Read("b.tif")).subspan(offset, length));
}

TEST(FiltersJudged, WeDecodeLibtiffStrips) {
  const CTempFolder folder;
  const Bytes picture = FaxPicture();
  const struct {
    const char* compression;
    int k;
    unsigned alignment;
  } cases[] = {{"g3:1d", 0, 1},      {"g3:1d:fill", 0, 8}, {"g3:2d", 4, 1},
               {"g3:2d:fill", 4, 1}, {"g3:2d:fill", 4, 8}, {"g4", -1, 1}};
  for (const auto& test : cases) {
    Bytes decoded;
    EXPECT_OK(Flt_CcittDecode(
        TiffStrip(folder, picture, test.compression), &decoded,
        {.k = test.k, .columns = kWidth, .black_is_1 = true, .row_alignment = test.alignment}));
    EXPECT_TRUE(decoded == picture) << test.compression;
  }
  const Bytes noise = NoiseBytes(kWidth * 20, 1, 7);
  Bytes lzw, flate;
  EXPECT_OK(Flt_LzwDecode(TiffStrip(folder, noise, "lzw"), &lzw));
  EXPECT_OK(Flt_FlateDecode(TiffStrip(folder, noise, "zip"), &flate));
  EXPECT_TRUE(lzw == noise && flate == noise);
}

TEST(FiltersJudged, MuPdfDecodesOurFaxData) {
  const CTempFolder folder;
  const Bytes picture = FaxPicture();
  for (const int k : {-1, 0}) {
    Bytes coded;
    ASSERT_OK(Flt_CcittEncode(picture, &coded, {.k = k, .columns = kWidth}));
    const std::string entries =
        Str_FormatA("/Filter/CCITTFaxDecode/DecodeParms<</K %d/Columns %d>>", k, kWidth);
    folder.Write("a.pdf", AsBytes(BuildOnePagePdf("", {StreamObject(entries, coded)})));
    ASSERT_EQ(folder.Run("mutool show -b -o raw a.pdf 4"), 0);
    EXPECT_TRUE(folder.Read("raw") == picture) << k;
  }
}

TEST(FiltersJudged, QpdfDecodesOurStreams) {
  std::vector<std::string> streams, expected;
  const auto add = [&](const char* name, const FilterFunction& encode, const Bytes& data) {
    Bytes coded;
    ASSERT_OK(encode(data, &coded));
    streams.push_back(StreamObject(Str_FormatA("/Filter/%s", name), coded));
    expected.push_back("stream\n" + std::string(AsText(data)) + "endstream");
  };
  for (const size_t size : {1, 2, 3, 4, 17, 70000}) {
    const Bytes data = NoiseBytes(size, 2, 3);
    add("ASCIIHexDecode", Flt_AsciiHexEncode, data);
    add("ASCII85Decode", Flt_Ascii85Encode, data);
    add("RunLengthDecode", Flt_RunLengthEncode, data);
    add(
        "FlateDecode", [](ByteSpan in, Bytes* out) { return Flt_FlateEncode(in, out); }, data);
  }
  // Noise takes about one code a byte, so these lengths end on both sides of every width change.
  for (const size_t boundary : {511, 1023, 2047, 4095}) {
    for (size_t size = boundary - 270; size < boundary - 100; ++size) {
      add("LZWDecode", Flt_LzwEncode, NoiseBytes(size));
    }
  }

  std::string references;
  for (size_t i = 0; i < streams.size(); ++i) references += Str_FormatA("%d 0 R ", i + 4);
  const CTempFolder folder;
  folder.Write("a.pdf", AsBytes(BuildOnePagePdf("/Data[" + references + "]", streams)));
  ASSERT_EQ(folder.Run("qpdf --decode-level=all --compress-streams=n a.pdf b.pdf"), 0);
  const Bytes decoded = folder.Read("b.pdf");
  size_t position = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    position = AsText(decoded).find(expected[i], position);
    ASSERT_NE(position, std::string::npos) << i;
  }
}

}  // namespace
