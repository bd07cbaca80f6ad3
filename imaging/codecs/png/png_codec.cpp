#include "imaging/codecs/png/png_codec.h"

#include "imaging/codecs/png/png_decoder.h"
#include "imaging/codecs/png/png_encoder.h"
#include "imaging/codecs/png/png_row_writer.h"
#include "imaging/codecs/support/format_errors.h"

namespace {

using Option = CodecOptionDesc;
using Type = CodecImageType;

class CPngCodec final : public CodecOps {
 public:
  ErrCode Open(CStream& stream, uint32_t* page_count) override {
    *page_count = 1;
    return decoder_.ReadChunks(stream);
  }

  ErrCode GetPageInfo(uint32_t index, CStream&, CodecPageInfo* page) override {
    if (index != 0) return kErrFormatPageNumber;
    decoder_.GetPageInfo(page);
    return kOk;
  }

  ErrCode ReadPage(uint32_t index, CStream& stream, CodecPageInfo* page, ConvertRequests* fix_ups,
                   CProgress& progress) override {
    if (index != 0) return kErrFormatPageNumber;
    return decoder_.ReadPage(stream, page, fix_ups, progress);
  }

  ErrCode OpenRows(uint32_t index, CStream& stream, ConvertRequests* fix_ups,
                   std::unique_ptr<CPageRowSource>* rows) override {
    if (index != 0) return kErrFormatPageNumber;
    return decoder_.OpenRows(stream, fix_ups, rows);
  }

  ErrCode PrepareWrite(CodecWritePage* page) override { return Codec_PngPrepareWrite(page); }

  ErrCode Write(CStream& stream, std::span<CodecWritePage> pages, CProgress& progress) override {
    return Codec_PngWrite(stream, pages.front(), progress);
  }

 private:
  CPngDecoder decoder_;
};

CodecOptionList SaveOptions() {
  const Option dither = Option::NoYes(kPropDither, W("Dither")).WithDefault(true);
  const Option gray = Option::NoYes(kPropGray, W("Convert To Gray")).WithDefault(false);
  CodecOptionList list = {
      Option::Choice(kPropImageType, W("Image Type"),
                     {{Type::kBlackWhite, W("Black&White"), {dither}},
                      {Type::kIndexed1, W("Indexed (1bpp)"), {dither, gray}},
                      {Type::kIndexed2, W("Indexed (2bpp)"), {dither, gray}},
                      {Type::kIndexed4, W("Indexed (4bpp)"), {dither, gray}},
                      {Type::kIndexed8, W("Indexed (8bpp)"), {dither, gray}},
                      {Type::kGray8, W("Gray (8bpp)")},
                      {Type::kGray16, W("Gray (16bpp)")},
                      {Type::kGrayAlpha8, W("Gray with Alpha (8bpp)")},
                      {Type::kGrayAlpha16, W("Gray with Alpha (16bpp)")},
                      {Type::kRgb8, W("True Color (24bpp)"), {gray}},
                      {Type::kRgb16, W("True Color (48bpp)"), {gray}},
                      {Type::kRgba8, W("True Color with Alpha (32bpp)"), {gray}},
                      {Type::kRgba16, W("True Color with Alpha (64bpp)"), {gray}}})
          .WithDefault(Type::kRgb8),
      Option::NoYes(kPropInterlaced, W("Interlaced")).WithDefault(false),
      Option::Range(kPropZipLevel, W("Compression Level"), 0, 10).WithDefault(0),
      Option::Choice(kPropPngFilter, W("Filter"),
                     {{PngFilter::kNone, W("None")},
                      {PngFilter::kSub, W("Sub")},
                      {PngFilter::kUp, W("Up")},
                      {PngFilter::kAverage, W("Average")},
                      {PngFilter::kPaeth, W("Paeth")},
                      {PngFilter::kBest, W("Auto")}})
          .WithDefault(PngFilter::kNone),
      Option::Range(kPropDpiX, W("Horizontal DPI"), 50, 9600).WithDefault(96),
      Option::Range(kPropDpiY, W("Vertical DPI"), 50, 9600).WithDefault(96),
  };
  CChunkMetadata::DescribeTexts(&list);
  return list;
}

CodecOptionList PageProperties() {
  CodecOptionList list = {
      Option::Choice(kPropImageType, W("Image Type"),
                     {{Type::kIndexed1, W("Indexed (1bpp)")},
                      {Type::kIndexed2, W("Indexed (2bpp)")},
                      {Type::kIndexed4, W("Indexed (4bpp)")},
                      {Type::kIndexed8, W("Indexed (8bpp)")},
                      {Type::kGray8, W("Gray (8bpp)")},
                      {Type::kGray16, W("Gray (16bpp)")},
                      {Type::kGrayAlpha8, W("Gray with Alpha (8bpp)")},
                      {Type::kGrayAlpha16, W("Gray with Alpha (16bpp)")},
                      {Type::kRgb8, W("True-Color (24bpp)")},
                      {Type::kRgb16, W("True-Color (48bpp)")},
                      {Type::kRgba8, W("True-Color with Alpha (32bpp)")},
                      {Type::kRgba16, W("True-Color with Alpha (64bpp)")}}),
      Option::Choice(kPropCompression, W("Compression"),
                     {{CodecCompression::kDeflate, W("Deflate")}}),
      Option::Integer(kPropDpiX, W("Horizontal DPI")),
      Option::Integer(kPropDpiY, W("Vertical DPI")),
      Option::Integer(kPropBitsPerPixel, W("Bits Per Pixel")),
      Option::Range(kPropChannels, W("Channels"), 1, 4),
      Option::Integer(kPropBitsPerChannel, W("Bits Per Channel"), {1, 2, 4, 8, 16}),
      Option::NoYes(kPropInterlaced, W("Interlaced")),
      Option::Real(kPropGamma, W("Gamma")),
  };
  CChunkMetadata::DescribeTexts(&list);
  return list;
}

CodecMatch Probe(CStream& stream) {
  return Codec_StartsWith(stream, kPngSignature) ? CodecMatch::kCertain : CodecMatch::kNone;
}

}  // namespace

CodecDescriptor Codec_DescribePng() {
  return {
      .format = kFormatPng,
      .display_name = W("PNG - Portable Network Graphic"),
      .filter = W("*.png"),
      .short_name = W("Portable Network Graphic"),
      .mime_type = W("image/png"),
      .flags = kCodecReadsPages | kCodecWrites,
      .automatic_types = {{PagePixelType::kIndexed1, Type::kIndexed1},
                          {PagePixelType::kIndexed8, Type::kIndexed8},
                          {PagePixelType::kGray8, Type::kGray8},
                          {PagePixelType::kGrayAlpha16, Type::kGrayAlpha8},
                          {PagePixelType::kRgb24, Type::kRgb8},
                          {PagePixelType::kRgba32, Type::kRgba8}},
      .substitute_types = {{Type::kIndexed3, Type::kIndexed4},
                           {Type::kIndexed5, Type::kIndexed8},
                           {Type::kIndexed6, Type::kIndexed8},
                           {Type::kIndexed7, Type::kIndexed8},
                           {Type::kGray12, Type::kGray16},
                           {Type::kGrayAlpha12, Type::kGrayAlpha16},
                           {Type::kRgb12, Type::kRgb16},
                           {Type::kRgb555, Type::kRgb8},
                           {Type::kRgb565, Type::kRgb8},
                           {Type::kRgba12, Type::kRgba16},
                           {Type::kRgba5551, Type::kRgba8}},
      .default_type = Type::kRgba8,
      .save_options = SaveOptions(),
      .page_properties = PageProperties(),
      .probe = Probe,
      .create = Codec_Create<CPngCodec>,
  };
}
