#include "imaging/codecs/jbig2/jbig2_format.h"

#include "base/checked_math.h"
#include "imaging/codecs/support/page_checks.h"
#include "imaging/codecs/support/row_loops.h"
#include "imaging/codecs/support/stream_reader.h"
#include "imaging/coders/jbig2/jbig2_codec.h"

namespace {

constexpr uint32_t kPropEncodingType = FourCC("ENC ");
constexpr uint32_t kPropRandomAccess = FourCC("ACC ");
constexpr double kMetresPerInch = 0.0254;

CodecMatch Codec_Jbig2Probe(CStream& stream) {
  return Codec_StartsWith(stream, kJbig2Signature) ? CodecMatch::kCertain : CodecMatch::kNone;
}

Jbig2Method MethodOf(const CodecWritePage& page) {
  return page.info.properties.GetInt<Jbig2Method>(kPropEncodingType)
      .value_or(Jbig2Method::kStandard);
}

ErrCode FetchPage(CodecWritePage& page, CProgress& progress, CJbig2Bitmap* bitmap) {
  RETURN_IF_FAILED(bitmap->Init(page.info.width, page.info.height));
  for (uint32_t y = 0; y < page.info.height; ++y) {
    RETURN_IF_FAILED(page.next_row(bitmap->Row(y)));
    if (!progress.Step()) return kErrFormatCancelled;
  }
  bitmap->Invert();
  return kOk;
}

ErrCode EncodePage(CodecWritePage& page, Jbig2Method method, CProgress& progress,
                   CJbig2Codec& encoder) {
  CJbig2Bitmap bitmap;
  RETURN_IF_FAILED(FetchPage(page, progress, &bitmap));
  return encoder.AddPage(bitmap, method);
}

// The first page's options settle the file's organisation.
ErrCode WriteFile(CStream& stream, const CPropSet& first, const CJbig2Codec& encoder) {
  const bool sequential = first.GetInt(kPropRandomAccess) == 0;
  Bytes file;
  encoder.Write(sequential ? Jbig2Organisation::kSequential : Jbig2Organisation::kRandomAccess,
                &file);
  return stream.Write(file).Code();
}

class CJbig2FormatCodec final : public CodecOps {
 public:
  ErrCode Open(CStream& stream, uint32_t* page_count) override {
    RETURN_IF_FAILED(Strm_ReadAll(stream, &file_));
    if (Err_Failed(decoder_.OpenFile(file_))) return Codec_Unsupported("no JBIG2 file header");
    *page_count = decoder_.GetPageCount();
    return kOk;
  }

  ErrCode GetPageInfo(uint32_t index, CStream&, CodecPageInfo* page) override {
    Jbig2PageInfo info;
    if (Err_Failed(decoder_.GetPageInfo(index, &info))) return kErrFormatPageNumber;
    page->width = info.width;
    page->height = info.height;
    page->SetTwoColors(kPaletteBlack, kPaletteWhite);
    CPropSet& properties = page->properties;
    properties.SetInt(kPropFormat, kFormatJbig2);
    properties.SetInt(kPropBitsPerPixel, 1);
    properties.SetInt(kPropGray, true);
    properties.SetInt(kPropCompression, CodecCompression::kJbig);
    properties.SetInt(kPropDpiX, RoundCast<int32_t>(info.x_resolution * kMetresPerInch));
    properties.SetInt(kPropDpiY, RoundCast<int32_t>(info.y_resolution * kMetresPerInch));
    return Codec_CheckPageSize(info.width, info.height);
  }

  ErrCode ReadPage(uint32_t index, CStream&, CodecPageInfo* page, ConvertRequests*,
                   CProgress& progress) override {
    CJbig2Bitmap bitmap;
    const ErrCode result = decoder_.DecodePage(index, &bitmap);
    if (Err_Failed(result)) return kErrFormatCorrupted;
    bitmap.Invert();
    RETURN_IF_FAILED(Codec_ForEachRow(bitmap.Height(), progress, [&](uint32_t y) {
      std::ranges::copy(bitmap.Row(y), page->rows->Row(y).begin());
      return kOk;
    }));
    return result == kOk ? kOk : kWarnFormatCorrupted;
  }

  ErrCode PrepareWrite(CodecWritePage* page) override {
    using enum CodecCompression;
    const auto compression =
        page->info.properties.GetInt<CodecCompression>(kPropCompression).value_or(kJbig);
    const Jbig2Method method = MethodOf(*page);
    if ((compression != kJbig && compression != kCcittGroup4) ||
        (method != Jbig2Method::kStandard && method != Jbig2Method::kSymbols)) {
      return kErrFormatImageType;
    }
    return Codec_PrepareBlackWhite(page, kPaletteBlack, kPaletteWhite);
  }

  ErrCode Write(CStream& stream, std::span<CodecWritePage> pages, CProgress& progress) override {
    return Codec_WithRowProgress(pages, progress, [&] {
      CJbig2Codec encoder;
      for (CodecWritePage& page : pages) {
        RETURN_IF_FAILED(EncodePage(page, MethodOf(pages[0]), progress, encoder));
      }
      return WriteFile(stream, pages[0].info.properties, encoder);
    });
  }

  // Each page is encoded as it comes, and only its segments are kept until the end.
  ErrCode WriteEach(CStream& stream, const CodecNextPage& next, uint32_t,
                    CProgress& progress) override {
    CodecWritePage* page = nullptr;
    RETURN_IF_FAILED(next(&page));
    if (!page) return kErrFormatArgument;
    const CPropSet options = page->info.properties;
    const Jbig2Method method = MethodOf(*page);
    CJbig2Codec encoder;
    while (page) {
      RETURN_IF_FAILED(Codec_WithRowProgress(
          {page, 1}, progress, [&] { return EncodePage(*page, method, progress, encoder); }));
      RETURN_IF_FAILED(next(&page));
    }
    return WriteFile(stream, options, encoder);
  }

 private:
  Bytes file_;
  CJbig2Codec decoder_;
};

CodecOptionDesc CompressionOption() {
  return CodecOptionDesc::Choice(
      kPropCompression, W("Compression"),
      {{CodecCompression::kJbig, W("ISO JBIG")}, {CodecCompression::kCcittGroup4, W("MMR")}});
}

CodecOptionList SaveOptions() {
  return {
      CodecOptionDesc::NoYes(kPropDither, W("Dither")).WithDefault(true),
      CodecOptionDesc::Range(kPropDpiX, W("Horizontal DPI"), 50, 9600).WithDefault(96),
      CodecOptionDesc::Range(kPropDpiY, W("Vertical DPI"), 50, 9600).WithDefault(96),
      CompressionOption().WithDefault(CodecCompression::kJbig),
      CodecOptionDesc::Choice(
          kPropEncodingType, W("Encoding Type"),
          {{Jbig2Method::kStandard, W("General")}, {Jbig2Method::kSymbols, W("Symbols")}})
          .WithDefault(Jbig2Method::kStandard),
      CodecOptionDesc::Choice(kPropRandomAccess, W("File Organization"),
                              {{false, W("Sequential")}, {true, W("Random-Access")}})
          .WithDefault(false),
  };
}

}  // namespace

CodecDescriptor Codec_DescribeJbig2() {
  return {
      .format = kFormatJbig2,
      .display_name = W("JBIG2 - Joint Bi-level Image experts Group v2"),
      .filter = W("*.jb2"),
      .short_name = W("Joint Bi-level Image experts Group v2"),
      .mime_type = W("image/x-jbig2"),
      .flags = kCodecReadsPages | kCodecWrites | kCodecMultiPage | kCodecWritesEach,
      .default_type = CodecImageType::kBlackWhite,
      .save_options = SaveOptions(),
      .page_properties = {CodecOptionDesc::Integer(kPropDpiX, W("Horizontal DPI")),
                          CodecOptionDesc::Integer(kPropDpiY, W("Vertical DPI")),
                          CompressionOption(), CodecOptionDesc::NoYes(kPropStriped, W("Striped")),
                          CodecOptionDesc::Text(kPropComment, W("Comment"))},
      .probe = Codec_Jbig2Probe,
      .create = Codec_Create<CJbig2FormatCodec>,
  };
}
