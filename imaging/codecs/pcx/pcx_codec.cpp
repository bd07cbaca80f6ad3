#include "imaging/codecs/pcx/pcx_codec.h"

#include "imaging/codecs/pcx/pcx_image.h"
#include "imaging/codecs/support/format_errors.h"
#include "imaging/codecs/support/row_loops.h"

namespace {

using Option = CodecOptionDesc;
using Type = CodecImageType;

CodecMatch Codec_PcxProbe(CStream& stream) {
  return PcxHeader::Read(stream, 0) ? CodecMatch::kCertain : CodecMatch::kNone;
}

class CPcxCodec final : public CodecOps {
 public:
  ErrCode Open(CStream& stream, uint32_t* page_count) override {
    if (!PcxHeader::Read(stream, 0)) return kErrFormatInvalid;
    *page_count = 1;
    return kOk;
  }

  ErrCode GetPageInfo(uint32_t index, CStream& stream, CodecPageInfo* page) override {
    if (index != 0) return kErrFormatPageNumber;
    return CPcxImage(0, stream.GetSize()).GetPageInfo(stream, kFormatPcx, page);
  }

  ErrCode ReadPage(uint32_t index, CStream& stream, CodecPageInfo* page, ConvertRequests*,
                   CProgress& progress) override {
    if (index != 0) return kErrFormatPageNumber;
    return CPcxImage(0, stream.GetSize()).ReadImage(stream, page, progress);
  }

  ErrCode PrepareWrite(CodecWritePage* page) override { return CPcxImage::PrepareWrite(page); }

  ErrCode Write(CStream& stream, std::span<CodecWritePage> pages, CProgress& progress) override {
    return Codec_WithRowProgress(pages.first(1), progress,
                                 [&] { return CPcxImage::WriteImage(stream, pages[0], progress); });
  }
};

CodecOptionList SaveOptions() {
  const CodecOptionList dither = {Option::NoYes(kPropDither, W("Dither")).WithDefault(true)};
  return {
      Option::Choice(kPropImageType, W("Image Type"),
                     {{Type::kBlackWhite, W("1 (Mono)"), dither},
                      {Type::kIndexed4, W("4 (Indexed)"), dither},
                      {Type::kIndexed8, W("8 (Indexed)"), dither},
                      {Type::kRgb8, W("24 (True-Color)")}})
          .WithDefault(Type::kRgb8),
      Option::Range(kPropDpiX, W("X-DPI"), 50, 19200).WithDefault(96),
      Option::Range(kPropDpiY, W("Y-DPI"), 50, 19200).WithDefault(96),
  };
}

CodecOptionList PageProperties() {
  return {
      Option::Choice(kPropCompression, W("Compression"),
                     {{CodecCompression::kNone, W("No compression")},
                      {CodecCompression::kRunLength, W("Run-Length")}}),
      Option::Integer(kPropBitsPerPixel, W("Bits Per Pixel"), {1, 2, 3, 4, 8, 24}),
      Option::Integer(kPropDpiX, W("X-DPI")),
      Option::Integer(kPropDpiY, W("Y-DPI")),
      Option::Choice(kPropVersion, W("Version"),
                     {{0, W("Version 2.5 of PC Paintbrush")},
                      {2, W("Version 2.8 with palette information")},
                      {3, W("Version 2.8 without palette information")},
                      {4, W("PC Paintbrush for Windows")},
                      {5, W("Version 3.0 or later")}}),
      Option::Integer(kPropOriginX, W("X origin")),
      Option::Integer(kPropOriginY, W("Y origin")),
  };
}

}  // namespace

CodecDescriptor Codec_DescribePcx() {
  return {
      .format = kFormatPcx,
      .display_name = W("PCX - PC Paintbrush File Format"),
      .filter = W("*.pcx;*.pcc"),
      .short_name = W("PC Paintbrush File Format"),
      .mime_type = W("image/x-pcx"),
      .flags = kCodecReadsPages | kCodecWrites,
      .automatic_types = {{PagePixelType::kIndexed1, Type::kIndexed4},
                          {PagePixelType::kIndexed8, Type::kIndexed8},
                          {PagePixelType::kGray8, Type::kIndexed8},
                          {PagePixelType::kGrayAlpha16, Type::kIndexed8},
                          {PagePixelType::kRgb24, Type::kRgb8},
                          {PagePixelType::kRgba32, Type::kRgb8}},
      .substitute_types = {{Type::kIndexed1, Type::kIndexed4},
                           {Type::kIndexed2, Type::kIndexed4},
                           {Type::kIndexed3, Type::kIndexed4},
                           {Type::kIndexed5, Type::kIndexed8},
                           {Type::kIndexed6, Type::kIndexed8},
                           {Type::kIndexed7, Type::kIndexed8},
                           {Type::kGray8, Type::kIndexed8},
                           {Type::kGray12, Type::kIndexed8},
                           {Type::kGray16, Type::kIndexed8}},
      .default_type = Type::kRgb8,
      .save_options = SaveOptions(),
      .page_properties = PageProperties(),
      .probe = Codec_PcxProbe,
      .create = Codec_Create<CPcxCodec>,
  };
}
