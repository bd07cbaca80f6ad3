// Pictures written as their rows are decoded, against the same pictures decoded whole.

#include <functional>

#include "base/filters/ascii.h"
#include "base/filters/ccitt.h"
#include "base/filters/damage.h"
#include "base/filters/flate.h"
#include "base/filters/lzw.h"
#include "base/filters/run_length.h"
#include "base/io/file_stream.h"
#include "base/io/mem_buf_stream.h"
#include "base/text/format.h"
#include "imaging/codecs/iqv_image.h"
#include "imaging/coders/filters/dct_filter.h"
#include "imaging/coders/filters/jpx_filter.h"
#include "imaging/core/iqv_page.h"
#include "pdf/edit/pdfe_errors.h"
#include "pdf/edit/pdfe_extract.h"
#include "pdf/objects/streams/predictor.h"
#include "tests/pdf/edit/one_picture_page.h"
#include "tests/support/heap_peak.h"
#include "tests/support/test_util.h"

namespace {

constexpr uint32_t kSide = 37;  // odd, so that rows of bits and of 4-bit samples are padded

// Samples that vary along both sides, `bytes_per_pixel` to a pixel.
Bytes Samples(uint32_t width, uint32_t height, size_t bytes_per_pixel) {
  Bytes samples(size_t{width} * height * bytes_per_pixel);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<uint8_t>(i * 7 + i / 97);
  return samples;
}

// What a filter's function makes of `input`, with the word that it must give on it.
template <typename Filter>
Bytes Filtered(Filter filter, ByteSpan input, ErrCode expected = kOk) {
  Bytes output;
  EXPECT_CODE(filter(input, &output), expected);
  return output;
}

// Up-predicted PNG rows.
Bytes PngUp(ByteSpan rows, size_t row_size) {
  Bytes coded;
  for (size_t y = 0; y * row_size < rows.size(); ++y) {
    coded.push_back(2);
    for (size_t x = 0; x < row_size; ++x) {
      const size_t i = y * row_size + x;
      coded.push_back(static_cast<uint8_t>(rows[i] - (y == 0 ? 0 : rows[i - row_size])));
    }
  }
  return coded;
}

// PNG Up rows of `row_size` bytes, the last cut short where the data ends within it.
Bytes PngUpCut(ByteSpan data, size_t row_size) {
  Bytes coded;
  for (size_t start = 0; start < data.size(); start += row_size) {
    coded.push_back(2);
    for (size_t i = start; i < std::min(data.size(), start + row_size); ++i)
      coded.push_back(static_cast<uint8_t>(data[i] - (start == 0 ? 0 : data[i - row_size])));
  }
  return coded;
}

class StreamedPicture : public OnePicturePage {
 protected:
  // The file of one format, from the picture decoded whole or read a row at a time, with the
  // decoder's word on the data.
  ErrCode Write(uint32_t format, bool streamed, Bytes* file) {
    ImagePagePtr page;
    ErrCode found = kErrEditImage;
    const ErrCode opened =
        streamed ? PDFE_OpenImageRows(
                       document_.get(), id_, [&](ErrCode code) { found = code; }, &page)
                 : PDFE_GetImage(document_.get(), id_, &page);
    RETURN_IF_FAILED(opened);
    if (!streamed) found = opened;
    RETURN_IF_FAILED(IQV_SetPageInt(page.get(), kPropFormat, static_cast<int32_t>(format)));
    CMemBufStream stream;
    const ImagePageSource none = [](ImagePagePtr* next) {
      next->reset();
      return kOk;
    };
    RETURN_IF_FAILED(IQV_SavePagesToStream(std::move(page), none, 1, stream));
    *file = stream.TakeData();
    return found;
  }

  // The BMP and the TIFF file of the picture opened last, each of which must give `found`.
  std::array<Bytes, 2> WriteBoth(bool streamed, ErrCode found, std::string_view label) {
    std::array<Bytes, 2> files;
    EXPECT_CODE(Write(kFormatBmp, streamed, &files[0]), found) << label;
    EXPECT_CODE(Write(kFormatTiff, streamed, &files[1]), found) << label;
    return files;
  }

  // The picture opened last gives the files expected, read a row at a time and decoded whole.
  void ExpectFiles(const std::array<Bytes, 2>& expected, ErrCode found, std::string_view label) {
    for (const bool streamed : {true, false}) {
      EXPECT_TRUE(WriteBoth(streamed, found, label) == expected) << label << " " << streamed;
    }
  }
};

TEST_F(StreamedPicture, RowsReadAsTheyAreDecodedMakeTheSameFiles) {
  const std::string size = Str_FormatA("/Subtype/Image/Width %u/Height %u", kSide, kSide);
  const std::string indexed = "/ColorSpace[/Indexed/DeviceRGB 3<FF000000FF000000FF808080>]";
  const auto flate = [](ByteSpan samples) {
    return Filtered([](ByteSpan in, Bytes* out) { return Flt_FlateEncode(in, out); }, samples);
  };
  const auto cut = [&](ByteSpan samples) {
    Bytes coded = flate(samples);
    coded.resize(coded.size() / 2);
    return coded;
  };
  // ASCII85 data without its end marker before the last filter, which is whole where every row
  // comes whole, as its writer meant.
  const auto unended = [](ByteSpan samples) {
    Bytes coded = Filtered(Flt_Ascii85Encode, Filtered(Flt_RunLengthEncode, samples));
    coded.resize(coded.size() - 4);
    return coded;
  };
  const size_t rgb_row = 3 * kSide;
  const struct {
    std::string entries;
    Bytes data;
    ErrCode found;
  } kCases[] = {
      {"/ColorSpace/DeviceGray/BitsPerComponent 8/Filter/FlateDecode",
       flate(Samples(kSide, kSide, 1)), kOk},
      {"/ColorSpace/DeviceGray/BitsPerComponent 1/Decode[1 0]/Filter/FlateDecode",
       flate(Samples((kSide + 7) / 8, kSide, 1)), kOk},
      {"/ColorSpace/DeviceRGB/BitsPerComponent 8/Filter/FlateDecode",
       flate(Samples(kSide, kSide, 3)), kOk},
      {"/ColorSpace/DeviceRGB/BitsPerComponent 16/Filter/FlateDecode",
       flate(Samples(kSide, kSide, 6)), kOk},
      {"/ColorSpace/DeviceRGB/BitsPerComponent 8", Samples(kSide, kSide, 3), kOk},
      {Str_FormatA("/ColorSpace/DeviceRGB/BitsPerComponent 8/Filter/FlateDecode"
                   "/DecodeParms<</Predictor 12/Colors 3/Columns %u>>",
                   kSide),
       flate(PngUp(Samples(kSide, kSide, 3), rgb_row)), kOk},
      {"/ColorSpace/DeviceCMYK/BitsPerComponent 8/Filter/FlateDecode",
       flate(Samples(kSide, kSide, 4)), kOk},
      {"/ColorSpace/DeviceCMYK/BitsPerComponent 8/Decode[1 0 1 0 1 0 1 0]/Filter/FlateDecode",
       flate(Samples(kSide, kSide, 4)), kOk},
      {indexed + "/BitsPerComponent 8/Filter/FlateDecode", flate(Samples(kSide, kSide, 1)), kOk},
      {indexed + "/BitsPerComponent 2/Filter/FlateDecode", flate(Samples(10, kSide, 1)), kOk},
      {"/ColorSpace/DeviceRGB/BitsPerComponent 8/Mask[0 120 0 255 0 255]/Filter/FlateDecode",
       flate(Samples(kSide, kSide, 3)), kOk},
      {"/ColorSpace/DeviceRGB/BitsPerComponent 8/Filter/FlateDecode", cut(Samples(kSide, kSide, 3)),
       kWarnEditPartialImage},
      {"/ColorSpace/DeviceGray/BitsPerComponent 1/Filter/FlateDecode",
       cut(Samples((kSide + 7) / 8, kSide, 1)), kWarnEditPartialImage},
      {"/ColorSpace/DeviceRGB/BitsPerComponent 8/Filter[/ASCII85Decode/RunLengthDecode]",
       unended(Samples(kSide, kSide, 3)), kOk},
      // The predictor's rows are not the picture's, so that the chain is undone whole.
      {"/ColorSpace/DeviceGray/BitsPerComponent 8/Filter[/ASCII85Decode/FlateDecode]"
       "/DecodeParms[null<</Predictor 12/Columns 5>>]",
       Filtered(Flt_Ascii85Encode, flate(PngUp(Samples(5, 280, 1), 5))), kOk},
  };
  for (const auto& c : kCases) {
    Open(size + c.entries, c.data);
    for (const uint32_t format : {kFormatBmp, kFormatTiff}) {
      Bytes whole;
      Bytes streamed;
      EXPECT_CODE(Write(format, false, &whole), c.found) << c.entries;
      EXPECT_CODE(Write(format, true, &streamed), c.found) << c.entries;
      EXPECT_FALSE(whole.empty()) << c.entries;
      EXPECT_TRUE(whole == streamed) << c.entries << " " << format;
    }
  }
}

// DCT rows come from the decoder as they are written; they must be the rows that decoding the
// data whole gives, in every colour space and kind of frame.
TEST_F(StreamedPicture, DctRowsAreTheRowsOfTheWholeData) {
  const struct {
    std::string drawing;  // of a 37 x 37 JPEG file
    std::string entries;
    JpegColorSpace decoded;
    bool is_cut = false;
  } kCases[] = {
      {"gradient: -colorspace Gray", "/ColorSpace/DeviceGray", JpegColorSpace::kGray},
      {"gradient:red-blue", "/ColorSpace/DeviceRGB", JpegColorSpace::kRgb},
      // Three components as stored, without the colour transform.
      {"gradient:red-blue", "/ColorSpace/DeviceRGB/DecodeParms<</ColorTransform 0>>",
       JpegColorSpace::kYCbCr},
      // CMYK stored inverted, as the marker of its writer says, which the Decode array turns back.
      {"gradient:red-blue -colorspace CMYK", "/ColorSpace/DeviceCMYK/Decode[1 0 1 0 1 0 1 0]",
       JpegColorSpace::kCmyk},
      {"gradient:red-blue -interlace JPEG", "/ColorSpace/DeviceRGB", JpegColorSpace::kRgb},
      {"gradient:red-blue", "/ColorSpace/DeviceRGB", JpegColorSpace::kRgb, true},
  };
  const std::string size =
      Str_FormatA("/Subtype/Image/Width %u/Height %u/BitsPerComponent 8", kSide, kSide);
  for (const auto& c : kCases) {
    ASSERT_EQ(folder_.Run(
                  Str_FormatA("convert -size %ux%u %s -quality 90 a.jpg", kSide, kSide, c.drawing)),
              0);
    Bytes jpeg = folder_.Read("a.jpg");
    if (c.is_cut) jpeg.resize(jpeg.size() * 2 / 3);
    Bytes rows;
    const ErrCode decoded = Flt_DctDecode(jpeg, &rows, c.decoded);
    ASSERT_FALSE(rows.empty()) << c.drawing;
    const ErrCode found =
        Err_Severity(decoded) == ErrSeverity::kSuccess && !c.is_cut ? kOk : kWarnEditPartialImage;
    // The same pictures as plain samples, then as a DCT filter alone and behind Flate.
    const std::string plain = size + c.entries.substr(0, c.entries.find("/DecodeParms"));
    Open(plain, rows);
    const std::array<Bytes, 2> expected = WriteBoth(true, kOk, plain);
    Bytes flated;
    ASSERT_OK(Flt_FlateEncode(jpeg, &flated));
    const std::string dct = size + c.entries + "/Filter/DCTDecode";
    const std::string params = c.entries.find("/DecodeParms") == std::string::npos
                                   ? std::string("[null null]")
                                   : "[null" + c.entries.substr(c.entries.find("<<")) + "]";
    const std::string flate_dct = plain + "/Filter[/FlateDecode/DCTDecode]/DecodeParms" + params;
    const std::string hex_dct = plain + "/Filter[/ASCIIHexDecode/DCTDecode]/DecodeParms" + params;
    const Bytes hex = Filtered(Flt_AsciiHexEncode, jpeg);
    for (const auto& [entries, data] :
         {std::pair(dct, jpeg), std::pair(flate_dct, flated), std::pair(hex_dct, hex)}) {
      Open(entries, data);
      ExpectFiles(expected, found, entries);
    }
    // ASCII85 data without its end marker, whose JPEG data is whole, gives what it gives whole.
    Bytes unended = Filtered(Flt_Ascii85Encode, jpeg);
    unended.resize(unended.size() - 2);
    Open(plain + "/Filter[/ASCII85Decode/DCTDecode]/DecodeParms" + params, unended);
    ExpectFiles(expected, found, c.drawing);
  }
}

// LZW and RunLength rows are decoded as they are written; they must be the samples that the data
// holds, and those that it holds before it ends.
TEST_F(StreamedPicture, LzwAndRunLengthRowsAreTheirSamples) {
  const auto lzw = [](ByteSpan samples) { return Filtered(Flt_LzwEncode, samples); };
  const auto run_length = [](ByteSpan samples) { return Filtered(Flt_RunLengthEncode, samples); };
  const auto a85 = [](ByteSpan coded) { return Filtered(Flt_Ascii85Encode, coded); };
  const auto hex = [](ByteSpan coded) { return Filtered(Flt_AsciiHexEncode, coded); };
  const auto flate = [](ByteSpan samples) {
    return Filtered([](ByteSpan in, Bytes* out) { return Flt_FlateEncode(in, out); }, samples);
  };
  const auto cut = [](Bytes coded) {
    coded.resize(coded.size() / 2);
    return coded;
  };
  const auto whole_lzw = [](ByteSpan coded) {
    return Filtered([](ByteSpan in, Bytes* out) { return Flt_LzwDecode(in, out); }, coded,
                    kWarnDataDamaged);
  };
  const auto whole_run_length = [](ByteSpan coded) {
    return Filtered([](ByteSpan in, Bytes* out) { return Flt_RunLengthDecode(in, out); }, coded,
                    kWarnDataDamaged);
  };
  const Bytes gray = Samples(kSide, kSide, 1);
  const Bytes rgb = Samples(kSide, kSide, 3);
  const Bytes bits = Samples((kSide + 7) / 8, kSide, 1);
  // Long runs, so that a run crosses rows.
  Bytes runs(size_t{kSide} * kSide * 3, 0x40);
  std::fill(runs.begin() + 500, runs.begin() + 900, 0xC0);
  const std::string rgb8 = "/ColorSpace/DeviceRGB/BitsPerComponent 8";
  const std::string gray1 = "/ColorSpace/DeviceGray/BitsPerComponent 1";
  const struct {
    std::string entries;
    Bytes data;
    Bytes samples;
    ErrCode found;
  } kCases[] = {
      {"/ColorSpace/DeviceGray/BitsPerComponent 8/Filter/LZWDecode", lzw(gray), gray, kOk},
      {gray1 + "/Filter/LZWDecode", lzw(bits), bits, kOk},
      {rgb8 +
           Str_FormatA("/Filter/LZWDecode/DecodeParms<</Predictor 12/Colors 3/Columns %u>>", kSide),
       lzw(PngUp(rgb, 3 * kSide)), rgb, kOk},
      {rgb8 + "/Filter/RunLengthDecode", run_length(rgb), rgb, kOk},
      {rgb8 + "/Filter/RunLengthDecode", run_length(runs), runs, kOk},
      {gray1 + "/Filter/RunLengthDecode", run_length(bits), bits, kOk},
      {rgb8 + "/Filter[/ASCII85Decode/FlateDecode]", a85(flate(rgb)), rgb, kOk},
      {rgb8 + Str_FormatA("/Filter[/ASCIIHexDecode/LZWDecode]"
                          "/DecodeParms[null<</Predictor 12/Colors 3/Columns %u>>]",
                          kSide),
       hex(lzw(PngUp(rgb, 3 * kSide))), rgb, kOk},
      {rgb8 + "/Filter/LZWDecode", cut(lzw(rgb)), whole_lzw(cut(lzw(rgb))), kWarnEditPartialImage},
      {rgb8 + "/Filter/RunLengthDecode", cut(run_length(rgb)),
       whole_run_length(cut(run_length(rgb))), kWarnEditPartialImage},
  };
  const std::string size = Str_FormatA("/Subtype/Image/Width %u/Height %u", kSide, kSide);
  for (const auto& c : kCases) {
    const std::string plain = size + c.entries.substr(0, c.entries.find("/Filter"));
    Open(plain, c.samples);
    const std::array<Bytes, 2> expected = WriteBoth(true, c.found, plain);
    Open(size + c.entries, c.data);
    ExpectFiles(expected, c.found, c.entries);
  }
}

// Fax rows are decoded as they are written, bounded by the picture's size as when they are decoded
// whole.
TEST_F(StreamedPicture, FaxRowsAreTheRowsOfTheWholeData) {
  const Bytes bits = Samples((kSide + 7) / 8, kSide, 1);
  const auto fax = [&](const FaxParams& params) {
    Bytes coded;
    EXPECT_OK(Flt_CcittEncode(bits, &coded, params));
    return coded;
  };
  const struct {
    std::string params;
    FaxParams fax;
    bool is_cut = false;
  } kCases[] = {
      {"/K -1", {.k = -1, .columns = kSide, .rows = kSide}},
      {"/K 0/EncodedByteAlign true/BlackIs1 true",
       {.k = 0, .columns = kSide, .rows = kSide, .black_is_1 = true, .row_alignment = 8}},
      {"/K 4", {.k = 4, .columns = kSide, .rows = kSide}},
      {"/K -1", {.k = -1, .columns = kSide, .rows = kSide}, true},
  };
  const std::string size = Str_FormatA(
      "/Subtype/Image/Width %u/Height %u/ColorSpace/DeviceGray/BitsPerComponent 1", kSide, kSide);
  for (const auto& c : kCases) {
    Bytes coded = fax(c.fax);
    if (c.is_cut) coded.resize(coded.size() / 2);
    // Rows that are wider than the picture are cut to it, and narrower ones made white beyond.
    for (const uint32_t columns : {kSide, kSide + 20, kSide - 9}) {
      FaxParams params = c.fax;
      params.columns = columns;
      const std::string entries =
          Str_FormatA("/Filter/CCITTFaxDecode/DecodeParms<<%s/Columns %u>>", c.params, columns);
      Bytes rows;
      // Rows of another width than the coded ones are damage, which both decoders tell.
      const ErrCode whole = Flt_CcittDecode(coded, &rows, params, kFltMaxOutput, {kSide, kSide});
      ASSERT_FALSE(Err_Failed(whole));
      EXPECT_EQ(whole == kOk, columns == kSide && !c.is_cut) << entries;
      const ErrCode complete = rows.size() == bits.size() ? kOk : kWarnEditPartialImage;
      Open(size, rows);
      const std::array<Bytes, 2> expected = WriteBoth(true, complete, entries);
      Open(size + entries, coded);
      ExpectFiles(expected, whole == kOk ? complete : kWarnEditPartialImage, entries);
    }
  }
}

TEST_F(StreamedPicture, AStreamedPictureHoldsARowAtATime) {
  constexpr uint32_t kWidth = 2000;
  constexpr uint32_t kHeight = 1500;
  const Bytes samples(size_t{kWidth} * kHeight * 3, 0x5A);
  const std::string rgb = Str_FormatA(
      "/Subtype/Image/Width %u/Height %u/ColorSpace/DeviceRGB/BitsPerComponent 8", kWidth, kHeight);
  std::array<Bytes, 5> coded;
  ASSERT_OK(Flt_FlateEncode(samples, &coded[0]));
  ASSERT_OK(Flt_DctEncode(samples, &coded[1], kWidth, kHeight, false, kJpegDefaultQuality));
  ASSERT_OK(Flt_LzwEncode(samples, &coded[2]));
  ASSERT_OK(Flt_RunLengthEncode(samples, &coded[3]));
  // 1-bit rows as wide as the colour ones.
  constexpr uint32_t kFaxWidth = 3 * 8 * kWidth;
  const Bytes white(size_t{kFaxWidth} / 8 * kHeight, 0xFF);
  ASSERT_OK(Flt_CcittEncode(white, &coded[4], {.k = -1, .columns = kFaxWidth, .rows = kHeight}));
  const std::string entries[] = {
      rgb + "/Filter/FlateDecode",
      rgb + "/Filter/DCTDecode",
      rgb + "/Filter/LZWDecode",
      rgb + "/Filter/RunLengthDecode",
      Str_FormatA("/Subtype/Image/Width %u/Height %u/ColorSpace/DeviceGray/BitsPerComponent 1"
                  "/Filter/CCITTFaxDecode/DecodeParms<</K -1/Columns %u>>",
                  kFaxWidth, kHeight, kFaxWidth),
  };
  for (size_t i = 0; i < coded.size(); ++i) {
    Open(entries[i], coded[i]);
    for (const uint32_t format : {kFormatBmp, kFormatTiff}) {
      Bytes file;
      const CHeapPeak heap;
      ASSERT_OK(Write(format, true, &file));
      // The file itself is in memory here; the picture, 9 MB, never is.
      EXPECT_LT(heap.Bytes() - file.size(), uint64_t{3} << 20) << entries[i] << " " << format;
    }
  }
}

// Noise, which these filters hardly make smaller, is read from the file as its rows are decoded:
// its coded data, as large as the picture, is never held either.
TEST_F(StreamedPicture, APictureOfNoiseHoldsNeitherItsRowsNorItsData) {
  constexpr uint32_t kWidth = 2000;
  constexpr uint32_t kHeight = 1500;
  // A fax picture of noise, whose data is twice its bits or more, in Group 4 and in 1-D rows.
  constexpr uint32_t kFaxWidth = 4000;
  constexpr uint32_t kFaxHeight = 4500;
  const Bytes samples = NoiseBytes(size_t{kWidth} * kHeight * 3);
  const Bytes bits = NoiseBytes(size_t{kFaxWidth} / 8 * kFaxHeight);
  // JPEG data of noise at the best quality is still most of the picture's size.
  const auto jpeg = [](ByteSpan in, Bytes* out) {
    return Flt_DctEncode(in, out, kWidth, kHeight, false, 100);
  };
  const auto cut_jpeg = [](ByteSpan in, Bytes* out) {
    RETURN_IF_FAILED(Flt_DctEncode(in, out, kWidth, kHeight, false, 100));
    out->resize(out->size() * 2 / 3);
    return kOk;
  };
  // Codes `in` with the filters that the letters name, the last first: J for JPEG, F for Flate, L
  // for LZW, R for RunLength, A for ASCII85 and P for a PNG predictor of 100 columns and Flate.
  const auto chain = [&](ByteSpan in, Bytes* out, std::string_view filters) {
    Bytes coded(in.begin(), in.end());
    for (auto letter = filters.rbegin(); letter != filters.rend(); ++letter) {
      Bytes next;
      if (*letter == 'J') RETURN_IF_FAILED(jpeg(coded, &next));
      if (*letter == 'F') RETURN_IF_FAILED(Flt_FlateEncode(coded, &next));
      if (*letter == 'L') RETURN_IF_FAILED(Flt_LzwEncode(coded, &next));
      if (*letter == 'R') RETURN_IF_FAILED(Flt_RunLengthEncode(coded, &next));
      if (*letter == 'A') RETURN_IF_FAILED(Flt_Ascii85Encode(coded, &next));
      if (*letter == 'P') RETURN_IF_FAILED(Flt_FlateEncode(PngUpCut(coded, 100), &next));
      coded = std::move(next);
    }
    *out = std::move(coded);
    return kOk;
  };
  const auto fax = [](int k) {
    return [k](ByteSpan in, Bytes* out) {
      return Flt_CcittEncode(in, out, {.k = k, .columns = kFaxWidth, .rows = kFaxHeight});
    };
  };
  const struct {
    std::string filter;
    std::function<ErrCode(ByteSpan, Bytes*)> encode;
    ErrCode found = kOk;
    bool is_fax = false;
  } kCases[] = {
      {"/FlateDecode", [](ByteSpan in, Bytes* out) { return Flt_FlateEncode(in, out); }},
      {"/LZWDecode", Flt_LzwEncode},
      {"/RunLengthDecode", Flt_RunLengthEncode},
      {"[/ASCII85Decode/FlateDecode]",
       [&](ByteSpan in, Bytes* out) { return chain(in, out, "AF"); }},
      {"/DCTDecode", jpeg},
      {"[/ASCII85Decode/DCTDecode]", [&](ByteSpan in, Bytes* out) { return chain(in, out, "AJ"); }},
      // Chains whose filters before the last are undone a piece at a time.
      {"[/LZWDecode/FlateDecode]", [&](ByteSpan in, Bytes* out) { return chain(in, out, "LF"); }},
      {"[/FlateDecode/FlateDecode]/DecodeParms[<</Predictor 12/Columns 100>>null]",
       [&](ByteSpan in, Bytes* out) { return chain(in, out, "PF"); }},
      {"[/RunLengthDecode/FlateDecode]",
       [&](ByteSpan in, Bytes* out) { return chain(in, out, "RF"); }},
      {"[/FlateDecode/DCTDecode]", [&](ByteSpan in, Bytes* out) { return chain(in, out, "FJ"); }},
      {"[/ASCII85Decode/FlateDecode/DCTDecode]",
       [&](ByteSpan in, Bytes* out) { return chain(in, out, "AFJ"); }},
      // Samples as they stand, plain or as text.
      {"", [&](ByteSpan in, Bytes* out) { return chain(in, out, ""); }},
      {"/ASCIIHexDecode", Flt_AsciiHexEncode},
      {"/ASCII85Decode", Flt_Ascii85Encode},
      {"[/FlateDecode/ASCII85Decode]",
       [&](ByteSpan in, Bytes* out) { return chain(in, out, "FA"); }},
      // Cut data ends the picture where it ends, with the same pixels and warning.
      {"/DCTDecode", cut_jpeg, kWarnEditPartialImage},
      {Str_FormatA("/CCITTFaxDecode/DecodeParms<</K -1/Columns %u>>", kFaxWidth), fax(-1), kOk,
       true},
      {Str_FormatA("/CCITTFaxDecode/DecodeParms<</Columns %u>>", kFaxWidth), fax(0), kOk, true}};
  for (const auto& [filter, encode, found, is_fax] : kCases) {
    const ByteSpan picture = is_fax ? ByteSpan(bits) : ByteSpan(samples);
    Bytes coded;
    ASSERT_OK(encode(picture, &coded)) << filter;
    ASSERT_GT(coded.size(), picture.size() / 3) << filter;
    Open(is_fax ? Str_FormatA("/Subtype/Image/Width %u/Height %u/ColorSpace/DeviceGray"
                              "/BitsPerComponent 1",
                              kFaxWidth, kFaxHeight) +
                      "/Filter" + filter
                : Str_FormatA("/Subtype/Image/Width %u/Height %u/ColorSpace/DeviceRGB"
                              "/BitsPerComponent 8",
                              kWidth, kHeight) +
                      (filter.empty() ? "" : "/Filter" + filter),
         coded);
    coded = {};
    Bytes whole;
    ASSERT_CODE(Write(kFormatBmp, false, &whole), found) << filter;
    // A coded TIFF file in memory grows by more than itself as it is written, which would hide
    // the bound; the benchmark shows it for TIFF files.
    Bytes file;
    const CHeapPeak heap;
    ASSERT_CODE(Write(kFormatBmp, true, &file), found) << filter;
    EXPECT_LT(heap.Bytes() - file.size(), uint64_t{3} << 20) << filter;
    EXPECT_EQ(file, whole) << filter;
  }
}

// The JPEG file of noise, as a picture is encoded for rich text, goes to its stream as it is
// encoded: neither the picture's rows nor the file, several times the bound, are held.
TEST_F(StreamedPicture, AJpegFileOfNoiseGoesToItsStreamAsItIsEncoded) {
  constexpr uint32_t kWidth = 4000;
  constexpr uint32_t kHeight = 2400;
  Bytes coded;
  ASSERT_OK(Flt_FlateEncode(NoiseBytes(size_t{kWidth} * kHeight * 3), &coded));
  Open(Str_FormatA("/Subtype/Image/Width %u/Height %u/ColorSpace/DeviceRGB/BitsPerComponent 8"
                   "/Filter/FlateDecode",
                   kWidth, kHeight),
       coded);
  ImagePagePtr page;
  ASSERT_OK(PDFE_OpenImageRows(document_.get(), id_, nullptr, &page));
  ASSERT_OK(IQV_SetPageInt(page.get(), kPropFormat, kFormatJpeg));
  CFileStream file;
  ASSERT_OK(file.OpenTemp(W("jpg"), folder_.Path()));
  const ImagePageSource none = [](ImagePagePtr* next) {
    next->reset();
    return kOk;
  };
  const CHeapPeak heap;
  ASSERT_OK(IQV_SavePagesToStream(std::move(page), none, 1, file));
  EXPECT_GT(file.GetSize(), int64_t{5} << 20);
  EXPECT_LT(heap.Bytes(), uint64_t{3} << 20);
}

// A filter of a chain, as /Filter and /DecodeParms name it, with the coder that makes its data and
// the decoder that undoes it whole.
struct ChainFilter {
  std::string name;
  std::string params = "null";
  std::function<Bytes(ByteSpan)> encode;
  std::function<ErrCode(ByteSpan, Bytes*)> decode;
};

// TIFF differences of one 8-bit colour in rows of `row_size` bytes.
Bytes TiffCut(ByteSpan data, size_t row_size) {
  Bytes coded(data.begin(), data.end());
  for (size_t i = 0; i < data.size(); ++i)
    if (i % row_size != 0) coded[i] = static_cast<uint8_t>(data[i] - data[i - 1]);
  return coded;
}

// A decoder whose output then loses its predictor, unless the decoder failed.
std::function<ErrCode(ByteSpan, Bytes*)> Predicted(ErrCode (*decode)(ByteSpan, Bytes*),
                                                   PdfPredictorParams predictor) {
  return [=](ByteSpan in, Bytes* out) {
    Bytes predicted;
    const ErrCode code = decode(in, &predicted);
    RETURN_IF_FAILED(code);
    RETURN_IF_FAILED(Pdf_DecodePredictor(predicted, predictor, out));
    return code;
  };
}

// Eight 1-bit samples to a byte, as 8-bit grey.
Bytes ExpandBits(ByteSpan bits, size_t width) {
  const size_t stride = (width + 7) / 8;
  Bytes gray;
  for (size_t y = 0; y < bits.size() / stride; ++y) {
    for (size_t x = 0; x < width; ++x)
      gray.push_back((bits[y * stride + x / 8] >> (7 - x % 8) & 1) != 0 ? 0xFF : 0x00);
  }
  return gray;
}

class ChainedPicture : public StreamedPicture {
 protected:
  // Opens the picture in a file that qpdf encrypts with `encryption`, its data kept as it is; or
  // as it stands, without.
  void OpenAs(std::string_view entries, ByteSpan data, std::string_view encryption) {
    Open(entries, data);
    if (encryption.empty()) return;
    const int qpdf = folder_.Run(Str_FormatA(
        "qpdf --allow-weak-crypto --stream-data=preserve --encrypt '' owner %s -- in.pdf enc.pdf",
        encryption));
    ASSERT_TRUE(qpdf == 0 || qpdf == 3) << encryption;
    document_.reset();
    ASSERT_OK(PDFE_CreateDocument(&document_));
    ASSERT_OK(PDFE_OpenFile(document_.get(), folder_.File("enc.pdf")));
    PlacementMatrix matrix;
    ASSERT_OK(PDFE_GetPageImage(document_.get(), 0, 0, &id_, &matrix));
  }

  // The samples that pdfimages extracts from the file opened last, as `kind` ("rgb", "gray").
  Bytes Judge(std::string_view kind, bool is_encrypted) {
    const int found = folder_.Run(
        Str_FormatA("rm -f j-*; pdfimages -png %s j && convert j-000.png -depth 8 %s:j.raw",
                    is_encrypted ? "enc.pdf" : "in.pdf", kind));
    return found == 0 ? folder_.Read("j.raw") : Bytes();
  }

  // What the picture gives decoded whole: the filters before the last undone whole, then the last
  // one alone on what they give, as a picture of its own. Data that they give nothing of fails;
  // none at all is a picture whose rows are all missing.
  ErrCode WriteWhole(std::string_view entries, const std::vector<ChainFilter>& front,
                     const ChainFilter& last, ByteSpan data, Bytes* file) {
    // What the filters before the last tell of damage counts only where the rows do not all come
    // whole, which the last filter, undone alone, then tells.
    Bytes decoded(data.begin(), data.end());
    for (const ChainFilter& filter : data.empty() ? std::vector<ChainFilter>() : front) {
      Bytes next;
      filter.decode(decoded, &next);
      decoded = std::move(next);
      // Data that gives nothing is a picture without data: blank, and damaged.
      if (decoded.empty()) break;
    }
    Open(std::string(entries) + "/Filter" + last.name + "/DecodeParms" + last.params, decoded);
    return Write(kFormatBmp, true, file);
  }
};

// Data under any chain of filters that can be undone a piece at a time is read from its file as its
// last filter asks for it. Plain or encrypted, whole, cut or damaged, it gives the pixels and the
// word that decoding it whole gives; whole, the pixels that pdfimages extracts.
TEST_F(ChainedPicture, EveryChainReadInPiecesGivesWhatItGivesWhole) {
  const auto flate = [](ByteSpan in) {
    return Filtered([](ByteSpan i, Bytes* o) { return Flt_FlateEncode(i, o); }, in);
  };
  const auto lzw = [](ByteSpan in) { return Filtered(Flt_LzwEncode, in); };
  const auto run_length = [](ByteSpan in) { return Filtered(Flt_RunLengthEncode, in); };
  const auto inflate = [](ByteSpan in, Bytes* out) { return Flt_FlateDecode(in, out); };
  const auto unlzw = [](ByteSpan in, Bytes* out) { return Flt_LzwDecode(in, out); };
  const auto unrun = [](ByteSpan in, Bytes* out) { return Flt_RunLengthDecode(in, out); };
  const ChainFilter kFlate{"/FlateDecode", "null", flate, inflate};
  const ChainFilter kLzw{"/LZWDecode", "null", lzw, unlzw};
  const ChainFilter kRunLength{"/RunLengthDecode", "null", run_length, unrun};
  const ChainFilter kAscii85{"/ASCII85Decode", "null",
                             [](ByteSpan in) { return Filtered(Flt_Ascii85Encode, in); },
                             Flt_Ascii85Decode};
  const ChainFilter kAsciiHex{"/ASCIIHexDecode", "null",
                              [](ByteSpan in) { return Filtered(Flt_AsciiHexEncode, in); },
                              Flt_AsciiHexDecode};
  // Predictor rows that are not the picture's, the last one cut short.
  const ChainFilter kPngFlate{"/FlateDecode", "<</Predictor 12/Columns 5>>",
                              [&](ByteSpan in) { return flate(PngUpCut(in, 5)); },
                              Predicted(inflate, {12, 1, 8, 5})};
  const ChainFilter kTiffLzw{"/LZWDecode", "<</Predictor 2/Columns 7>>",
                             [&](ByteSpan in) { return lzw(TiffCut(in, 7)); },
                             Predicted(unlzw, {2, 1, 8, 7})};
  const ChainFilter kIdentity{"/Crypt", "<</Name/Identity>>",
                              [](ByteSpan in) { return Bytes(in.begin(), in.end()); },
                              [](ByteSpan in, Bytes* out) {
                                AppendBytes(out, in);
                                return kOk;
                              }};
  const std::vector<ChainFilter> kFronts[] = {
      {kFlate},
      {kLzw},
      {kPngFlate},
      {kTiffLzw},
      {kRunLength},
      {kAscii85, kFlate},
      {kAsciiHex, kLzw},
      {kFlate, kFlate},
      {kRunLength, kFlate},
      {kAscii85, kLzw, kPngFlate},
      {kIdentity, kFlate},
  };

  const Bytes rgb = Samples(kSide, kSide, 3);
  const Bytes bits = Samples((kSide + 7) / 8, kSide, 1);
  Bytes fax;
  ASSERT_OK(Flt_CcittEncode(bits, &fax, {.k = -1, .columns = kSide, .rows = kSide}));
  ASSERT_EQ(folder_.Run(Str_FormatA("convert -size %ux%u gradient:red-blue a.jpg", kSide, kSide)),
            0);
  const std::string size = Str_FormatA("/Subtype/Image/Width %u/Height %u", kSide, kSide);
  const std::string rgb8 = size + "/ColorSpace/DeviceRGB/BitsPerComponent 8";
  const struct {
    std::string entries;
    ChainFilter filter;
    Bytes coded;
    std::string judged;  // the samples that pdfimages gives, empty where its decoder is not ours
    Bytes samples;
  } kLasts[] = {
      {rgb8, kFlate, flate(rgb), "rgb", rgb},
      {rgb8, kLzw, lzw(rgb), "rgb", rgb},
      {rgb8, kRunLength, run_length(rgb), "rgb", rgb},
      {size + "/ColorSpace/DeviceGray/BitsPerComponent 1",
       {"/CCITTFaxDecode", Str_FormatA("<</K -1/Columns %u>>", kSide)},
       fax,
       "gray",
       ExpandBits(bits, kSide)},
      {rgb8, {"/DCTDecode"}, folder_.Read("a.jpg"), "", {}},
  };
  // Cut to two thirds, with a byte changed in its middle, cut to one byte or to none.
  const std::function<void(Bytes*)> kDamages[] = {
      [](Bytes*) {},
      [](Bytes* data) { data->resize(data->size() * 2 / 3); },
      [](Bytes* data) { (*data)[data->size() / 2] ^= 0x5A; },
      [](Bytes* data) { data->resize(1); },
      [](Bytes* data) { data->clear(); },
  };
  for (const auto& last : kLasts) {
    for (const auto& front : kFronts) {
      std::string names, params;
      Bytes data = last.coded;
      for (const ChainFilter& filter : front) {
        names += filter.name;
        params += filter.params + " ";
      }
      names += last.filter.name;
      params += last.filter.params;
      for (auto filter = front.rbegin(); filter != front.rend(); ++filter)
        data = filter->encode(data);
      const std::string entries =
          last.entries + "/Filter[" + names + "]/DecodeParms[" + params + "]";
      for (size_t damage = 0; damage < std::size(kDamages); ++damage) {
        Bytes damaged = data;
        kDamages[damage](&damaged);
        Bytes expected;
        const ErrCode whole = WriteWhole(last.entries, front, last.filter, damaged, &expected);
        if (damage == 0) EXPECT_OK(whole) << entries;
        for (const std::string_view encryption : {"", "128 --use-aes=n", "128 --use-aes=y"}) {
          // The reader takes a Crypt filter for its own in an encrypted file.
          if (!encryption.empty() && front.front().name == "/Crypt") continue;
          const std::string label =
              entries + " " + std::string(encryption) + " " + std::to_string(damage);
          OpenAs(entries, damaged, encryption);
          for (const bool streamed : {true, false}) {
            Bytes file;
            const ErrCode found = Write(kFormatBmp, streamed, &file);
            EXPECT_EQ(Err_Failed(found), Err_Failed(whole)) << label;
            if (Err_Failed(whole)) continue;
            EXPECT_CODE(found, whole) << label;
            EXPECT_TRUE(file == expected) << label;
          }
          if (damage == 0 && !last.judged.empty())
            EXPECT_TRUE(Judge(last.judged, !encryption.empty()) == last.samples) << label;
        }
      }
    }
  }
}

// Samples that the data holds as they stand, plain or as ASCII text, are cut into rows as the
// pieces of the file come, rows running across pieces. Plain or encrypted, whole or cut, they give
// the pixels of the samples that the data holds, white where it ends, with the damage warning;
// whole and plain, the pixels that pdfimages extracts.
TEST_F(ChainedPicture, SamplesAsTheyStandAreCutIntoRowsAsTheyCome) {
  constexpr uint32_t kWidth = 1001;  // rows of 3003 bytes, which pieces of 1 MiB cut
  constexpr uint32_t kHeight = 400;
  const Bytes rgb = NoiseBytes(size_t{kWidth} * kHeight * 3);
  const auto hex = [](ByteSpan in) { return Filtered(Flt_AsciiHexEncode, in); };
  const auto a85 = [](ByteSpan in) { return Filtered(Flt_Ascii85Encode, in); };
  const auto flate = [](ByteSpan in) {
    return Filtered([](ByteSpan i, Bytes* o) { return Flt_FlateEncode(i, o); }, in);
  };
  const auto unhex = [](ByteSpan in) { return Filtered(Flt_AsciiHexDecode, in); };
  const auto same = [](ByteSpan in) { return Bytes(in.begin(), in.end()); };
  const struct {
    std::string filter;
    Bytes coded;
    std::function<Bytes(ByteSpan)> decode;  // of the data cut short, as a whole decoder undoes it
  } kCases[] = {
      {"", rgb, same},
      {"/Filter/ASCIIHexDecode", hex(rgb), unhex},
      {"/Filter/ASCII85Decode", a85(rgb),
       [](ByteSpan in) { return Filtered(Flt_Ascii85Decode, in, kErrIoTooLarge); }},
      {"/Filter[/FlateDecode/ASCIIHexDecode]", flate(hex(rgb)),
       [&](ByteSpan in) {
         return unhex(Filtered([](ByteSpan i, Bytes* o) { return Flt_FlateDecode(i, o); }, in,
                               kWarnDataDamaged));
       }},
      {"/Filter[/Crypt/ASCII85Decode]/DecodeParms[<</Name/Identity>>null]", a85(rgb), nullptr},
  };
  const std::string entries = Str_FormatA(
      "/Subtype/Image/Width %u/Height %u/ColorSpace/DeviceRGB/BitsPerComponent 8", kWidth, kHeight);
  // The file of samples as they stand, white past those that `samples` holds of whole pixels.
  const auto expect = [&](Bytes samples) {
    samples.resize(samples.size() / 3 * 3);
    samples.resize(rgb.size(), 0xFF);
    Open(entries, samples);
    Bytes file;
    EXPECT_OK(Write(kFormatBmp, true, &file));
    return file;
  };
  const Bytes whole = expect(rgb);
  for (const auto& c : kCases) {
    // Whole, cut to two thirds, and ASCII85 text without its end marker, which is damage.
    for (const int damage : {0, 1, 2}) {
      if (damage == 1 && !c.decode) continue;
      if (damage == 2 && c.filter.find("ASCII85") == std::string::npos) continue;
      Bytes data = c.coded;
      if (damage == 1) data.resize(data.size() * 2 / 3);
      if (damage == 2) data.resize(data.size() - 4);  // "~>" and the line's end
      const Bytes expected = damage == 1 ? expect(c.decode(data)) : whole;
      const ErrCode found = damage == 0 ? kOk : kWarnEditPartialImage;
      for (const std::string_view encryption : {"", "128 --use-aes=y"}) {
        if (!encryption.empty() && c.filter.find("/Crypt") != std::string::npos) continue;
        const std::string label =
            c.filter + " " + std::to_string(damage) + " " + std::string(encryption);
        OpenAs(entries + c.filter, data, encryption);
        Bytes file;
        EXPECT_CODE(Write(kFormatBmp, true, &file), found) << label;
        EXPECT_TRUE(file == expected) << label;
        if (damage == 0 && encryption.empty()) EXPECT_TRUE(Judge("rgb", false) == rgb) << label;
      }
    }
  }
}

// Streamed or whole, as data that is not there at all.
TEST_F(StreamedPicture, DataThatGivesNothingIsABlankPictureThatIsDamaged) {
  Open(Str_FormatA("/Subtype/Image/Width %u/Height %u/ColorSpace/DeviceRGB/BitsPerComponent 8"
                   "/Filter/FlateDecode",
                   kSide, kSide),
       AsBytes("not flate"));
  Bytes streamed, whole, blank;
  EXPECT_CODE(Write(kFormatBmp, true, &streamed), kWarnEditPartialImage);
  EXPECT_CODE(Write(kFormatBmp, false, &whole), kWarnEditPartialImage);
  Open(Str_FormatA("/Subtype/Image/Width %u/Height %u/ColorSpace/DeviceRGB/BitsPerComponent 8",
                   kSide, kSide),
       {});
  EXPECT_CODE(Write(kFormatBmp, true, &blank), kWarnEditPartialImage);
  EXPECT_TRUE(streamed == blank && whole == blank);
}

}  // namespace

// JPEG 2000 data is read from the file as its decoder asks for it: the picture, plain or behind
// ASCIIHex, in many tiles or one, holds no more than its decoder does with the data in memory, less
// the data, and a piece of 1 MiB a stage.
TEST_F(StreamedPicture, JpegTwoThousandDataIsNotHeldBesidesItsDecoder) {
  constexpr uint32_t kSide = 1000;
  const Bytes noise = NoiseBytes(size_t{kSide} * kSide * 3);
  const std::string header = Str_FormatA("P6\n%u %u\n255\n", kSide, kSide);
  Bytes ppm(header.begin(), header.end());
  ppm.insert(ppm.end(), noise.begin(), noise.end());
  folder_.Write("noise.ppm", ppm);
  const std::string rgb =
      Str_FormatA("/Subtype/Image/Width %u/Height %u/ColorSpace/DeviceRGB", kSide, kSide);
  const struct {
    std::string tiles;
    bool hex;
  } kCases[] = {{"-t 250,250", false}, {"-t 250,250", true}, {"", false}};
  for (const auto& c : kCases) {
    ASSERT_EQ(folder_.Run("opj_compress -i noise.ppm -o a.j2k " + c.tiles + " >/dev/null"), 0);
    const Bytes coded = folder_.Read("a.j2k");
    uint64_t in_memory = 0;
    {
      Bytes rows;
      const CHeapPeak heap;
      ASSERT_OK(Flt_JpxDecode(coded, &rows));
      in_memory = heap.Bytes();
    }
    Open(rgb + (c.hex ? "/Filter[/ASCIIHexDecode/JPXDecode]" : "/Filter/JPXDecode"),
         c.hex ? Filtered(Flt_AsciiHexEncode, coded) : coded);
    Bytes file;
    const CHeapPeak heap;
    ASSERT_OK(Write(kFormatBmp, true, &file));
    const uint64_t held = heap.Bytes() - file.size();
    EXPECT_LT(held + coded.size(), in_memory + (uint64_t{5} << 19)) << c.tiles << " " << c.hex;
  }
}
