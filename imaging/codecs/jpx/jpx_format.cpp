#include "imaging/codecs/jpx/jpx_format.h"

#include <utility>

#include "base/scope_exit.h"
#include "imaging/codecs/support/gray_or_rgb.h"
#include "imaging/codecs/support/row_loops.h"
#include "imaging/coders/jpx/jpx_layout.h"

namespace {

using enum CodecImageType;

constexpr uint32_t kPropJpxFormat = FourCC("J2ST");
constexpr uint32_t kPropJpxLevel = FourCC("CLEV");
constexpr int kDefaultLevel = 95;

CodecMatch Codec_JpxProbe(CStream& stream) {
  std::array<uint8_t, kJpxProbeSize> start;
  if (stream.Read(start).Failed()) return CodecMatch::kNone;
  return Codec_JpxProbeFormat(start) ? CodecMatch::kCertain : CodecMatch::kNone;
}

// Pictures of files keep their transparency.
ErrCode ReadLayout(ByteSpan data, JpxLayout* layout) {
  RETURN_IF_FAILED(Codec_JpxReadLayout(data, layout));
  Codec_JpxKeepAlpha(layout);
  return kOk;
}

class CJpxFormatCodec final : public CodecOps {
 public:
  ErrCode Open(CStream&, uint32_t* page_count) override {
    *page_count = 1;
    return kOk;
  }

  ErrCode GetPageInfo(uint32_t index, CStream& stream, CodecPageInfo* page) override {
    if (index != 0) return kErrFormatPageNumber;
    Bytes data;
    RETURN_IF_FAILED(Strm_ReadAll(stream, &data));
    JpxLayout layout;
    RETURN_IF_FAILED(ReadLayout(data, &layout));
    const JpxHeader& header = layout.header;
    page->width = header.width;
    page->height = header.height;
    if (header.alpha) {
      const bool color = header.components == 3;
      page->pixel_type = color ? PagePixelType::kRgba32 : PagePixelType::kGrayAlpha16;
      page->properties.SetInt(kPropImageType, color ? kRgba8 : kGrayAlpha8);
    } else if (header.bits == 1) {
      page->SetTwoColors(kPaletteBlack, kPaletteWhite);
      page->properties.SetInt(kPropImageType, kBlackWhite);
    } else {
      Codec_SetGrayOrRgb(header.components == 3, page);
      page->properties.SetInt(kPropImageType, header.components == 3 ? kRgb8 : kGray8);
    }
    page->properties.SetInt(kPropFormat, kFormatJpx);
    page->properties.SetInt(kPropJpxFormat, header.format);
    if (layout.dpi_x != 0) {
      page->properties.SetInt(kPropDpiX, static_cast<int32_t>(layout.dpi_x));
      page->properties.SetInt(kPropDpiY, static_cast<int32_t>(layout.dpi_y));
    }
    return kOk;
  }

  ErrCode ReadPage(uint32_t index, CStream& stream, CodecPageInfo* page, ConvertRequests*,
                   CProgress& progress) override {
    if (index != 0) return kErrFormatPageNumber;
    Bytes data;
    RETURN_IF_FAILED(Strm_ReadAll(stream, &data));
    // The first half of the progress is the reading, the second the rows.
    progress.Begin(2 * page->height);
    const CScopeExit end([&] { progress.End(); });
    JpxLayout layout;
    RETURN_IF_FAILED(ReadLayout(data, &layout));
    CJpxMemorySource source(data);
    uint64_t reported = 0;
    return Codec_JpxDecode(source, layout, Codec_StoreRows(page, progress), [&](size_t position) {
      const uint64_t reached = std::max<uint64_t>(position * page->height / data.size(), reported);
      return progress.Step(static_cast<uint32_t>(reached - std::exchange(reported, reached)));
    });
  }

  ErrCode PrepareWrite(CodecWritePage* page) override {
    const auto type = page->info.properties.GetInt<CodecImageType>(kPropImageType);
    if (type != kGray8 && type != kRgb8) return kErrFormatImageType;
    Codec_SetGrayOrRgb(type == kRgb8, &page->info);
    return kOk;
  }

  ErrCode Write(CStream& stream, std::span<CodecWritePage> pages, CProgress& progress) override {
    const CodecPageInfo& info = pages[0].info;
    const JpxEncodeParams params = {
        .width = info.width,
        .height = info.height,
        .components = Img_BitsPerPixel(info.pixel_type) / 8,
        .format = info.properties.IsOn(kPropJpxFormat) ? JpxFormat::kCodeStream : JpxFormat::kJp2,
        .level = Codec_GetPercent(info.properties, kPropJpxLevel, kDefaultLevel),
    };
    return Codec_WithRowProgress(pages, progress, [&] {
      Bytes file;
      RETURN_IF_FAILED(Codec_JpxEncode(params, Codec_FetchRows(pages[0], progress), &file));
      return stream.Write(file).Code();
    });
  }
};

CodecOptionDesc ImageTypeOption() {
  return CodecOptionDesc::Choice(kPropImageType, W("Image Type"),
                                 {{kGray8, W("Grayscale")}, {kRgb8, W("True Color")}});
}

CodecOptionDesc FileFormatOption() {
  return CodecOptionDesc::Choice(
      kPropJpxFormat, W("File format"),
      {{JpxFormat::kJp2, W("JP2")}, {JpxFormat::kCodeStream, W("JPC (just codestream)")}});
}

}  // namespace

CodecDescriptor Codec_DescribeJpx() {
  return {
      .format = kFormatJpx,
      .display_name = W("JPEG2000 - JPEG 2000"),
      .filter = W("*.jp2;*.jpc;*.j2k"),
      .short_name = W("JPEG 2000"),
      .mime_type = W("image/x-jp2"),
      .flags = kCodecReadsPages | kCodecWrites,
      .automatic_types = Codec_GrayOrRgbTypes(),
      .substitute_types = {{kBlackWhite, kGray8},
                           {kGray12, kGray8},
                           {kGray16, kGray8},
                           {kGrayAlpha8, kGray8},
                           {kGrayAlpha12, kGray8},
                           {kGrayAlpha16, kGray8}},
      .default_type = kRgb8,
      .save_options = {ImageTypeOption().WithDefault(kRgb8),
                       CodecOptionDesc::Range(kPropJpxLevel, W("Compression Level"), 1, 100)
                           .WithDefault(kDefaultLevel),
                       FileFormatOption().WithDefault(JpxFormat::kJp2)},
      .page_properties = {ImageTypeOption(), FileFormatOption()},
      .probe = Codec_JpxProbe,
      .create = Codec_Create<CJpxFormatCodec>,
  };
}
