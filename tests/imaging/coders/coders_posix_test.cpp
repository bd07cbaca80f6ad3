#include "imaging/coders/filters/dct_filter.h"
#include "imaging/coders/filters/jpx_filter.h"
#include "imaging/coders/jbig2/jbig2_codec.h"
#include "imaging/coders/jpeg/jpeg_codec.h"
#include "tests/support/test_util.h"

namespace {

TEST(Jbig2Encoder, Jbig2decReadsEveryMethod) {
  constexpr uint32_t kWidth = 203, kHeight = 120;
  const char* const drawings[] = {
      "xc:white -font DejaVu-Sans -pointsize 22 -annotate +9+30 'little quill\\nfill it'",
      "xc:white",
      "xc:black -fill white -draw 'circle 50,50 60,60'",
      "gradient:white-gray50 -ordered-dither o4x4",
      "xc:white -draw 'point 202,119'",
  };
  const CTempFolder folder;
  for (const std::string drawing : drawings) {
    ASSERT_EQ(folder.Run("convert -size 203x120 " + drawing + " -threshold 50% in.pbm"), 0);
    const Bytes pbm = folder.Read("in.pbm");
    CJbig2Bitmap page;
    ASSERT_OK(page.Init(kWidth, kHeight));
    std::ranges::copy(ByteSpan(pbm).last(page.Data().size()), page.Data().begin());
    for (const auto method :
         {Jbig2Method::kStandard, Jbig2Method::kCropBorders, Jbig2Method::kSymbols}) {
      for (const auto organisation :
           {Jbig2Organisation::kSequential, Jbig2Organisation::kRandomAccess}) {
        CJbig2Codec codec;
        ASSERT_OK(codec.AddPage(page, method));
        Bytes file;
        codec.Write(organisation, &file);
        folder.Write("out.jb2", file);
        std::string printed;
        EXPECT_EQ(
            folder.Run("jbig2dec -o out.pbm out.jb2 && compare -metric AE in.pbm out.pbm null:",
                       &printed),
            0);
        EXPECT_EQ(printed, "0") << drawing << static_cast<int>(method);
      }
    }
  }
}

TEST(JpegDecoder, ReadsEveryKindOfFrameAsDjpegDoes) {
  const std::pair<std::string, JpegFrameType> cases[] = {
      {"-baseline", JpegFrameType::kBaseline},
      {"-quality 5", JpegFrameType::kExtended},
      {"-progressive", JpegFrameType::kProgressive},
      {"-arithmetic", JpegFrameType::kExtendedArithmetic},
      {"-arithmetic -progressive", JpegFrameType::kProgressiveArithmetic},
  };
  const CTempFolder folder;
  for (const auto& [options, type] : cases) {
    ASSERT_EQ(folder.Run("convert rose: ppm:- | cjpeg " + options +
                         " >a.jpg && djpeg a.jpg | convert - a.rgb"),
              0);
    JpegHeader header;
    Bytes rows;
    EXPECT_OK(Flt_DctInfo(folder.Read("a.jpg"), &header));
    EXPECT_EQ(header.frame_type, type);
    EXPECT_OK(Flt_DctDecode(folder.Read("a.jpg"), &rows, JpegColorSpace::kRgb));
    EXPECT_EQ(rows, folder.Read("a.rgb")) << options;
  }
  ASSERT_EQ(folder.Run("convert rose: -units PixelsPerCentimeter -density 100x50 a.jpg"), 0);
  JpegHeader header;
  EXPECT_OK(CJpegCodec::ReadHeader(folder.Read("a.jpg"), &header));
  EXPECT_EQ(std::pair(header.dpi_x, header.dpi_y), std::pair(254u, 127u));
}

TEST(JpxDecoder, ScalesAndConvertsEveryLayout) {
  const struct {
    std::string layout, planes;
    Bytes first_pixel;
  } cases[] = {
      {"2,2,3,4,u", "0F0F0F0F 08080808 00000000", {255, 136, 0}},
      {"2,2,3,8,s", "7F7F7F7F 00000000 80808080", {255, 128, 0}},
      {"2,2,1,16,u", "1234123412341234", {0x12}},
      {"2,2,4,8,u", "0A0A0A0A 14141414 1E1E1E1E FFFFFFFF", {10, 20, 30}},
      {"2,2,2,8,u", "0A0A0A0A FFFFFFFF", {10}},
      {"2,2,3,8,u@1x1:2x2:2x2", "4C4C4C4C 55 FF", {254, 0, 0}},
  };
  const CTempFolder folder;
  for (const auto& c : cases) {
    folder.Write("a.raw", FromHex(c.planes));
    ASSERT_EQ(folder.Run("opj_compress -i a.raw -o a.j2k -n 1 -mct 0 -F " + c.layout), 0);
    Bytes rows;
    ASSERT_OK(Flt_JpxDecode(folder.Read("a.j2k"), &rows));
    ASSERT_EQ(rows.size(), 4 * c.first_pixel.size());
    rows.resize(c.first_pixel.size());
    EXPECT_EQ(rows, c.first_pixel) << c.layout;
  }
}

}  // namespace
