#include "imaging/codecs/jng/jng_codec.h"

#include "base/scope_exit.h"
#include "imaging/codecs/jng/jng_writer.h"
#include "imaging/codecs/png/chunk_metadata.h"
#include "imaging/codecs/png/png_row_reader.h"
#include "imaging/codecs/support/gray_or_rgb.h"
#include "imaging/codecs/support/page_checks.h"
#include "imaging/coders/jpeg/jpeg_codec.h"

namespace {

using Option = CodecOptionDesc;
using Type = CodecImageType;

CodecMatch Codec_JngProbe(CStream& stream) {
  return Codec_StartsWith(stream, kJngSignature) ? CodecMatch::kCertain : CodecMatch::kNone;
}

uint32_t TypeOf(const CChunkStream& chunks) {
  return chunks.Type() == kChunkOldJpegAlpha ? kChunkJpegAlpha : chunks.Type();
}

// The bytes of each pixel that one of the file's two pictures fills.
struct Channels {
  size_t first;
  size_t count;
};

class CJngCodec final : public CodecOps {
 public:
  ErrCode Open(CStream& stream, uint32_t* page_count) override {
    if (!Codec_StartsWith(stream, kJngSignature)) return Codec_Unsupported("no JNG signature");
    CChunkStream chunks(stream);
    std::optional<JngHeader> header;
    while (chunks.Next() && chunks.Type() != kChunkEnd) {
      if (chunks.Type() == kChunkJngHeader && !header) header = JngHeader::Parse(chunks.ReadRest());
      if (chunks.Type() == kChunkImageData && !png_alpha_offset_)
        png_alpha_offset_ = chunks.Offset();
      metadata_.Read(chunks);
    }
    if (!header) return chunks.FailureOr(kErrFormatCorrupted);
    header_ = *header;
    *page_count = 1;
    return Codec_CheckPageSize(header_.width, header_.height);
  }

  ErrCode GetPageInfo(uint32_t index, CStream&, CodecPageInfo* page) override {
    if (index != 0) return kErrFormatPageNumber;
    page->width = header_.width;
    page->height = header_.height;
    page->pixel_type = header_.PixelType();
    page->colors_used = header_.color ? 0 : 256;
    CPropSet& properties = page->properties;
    properties.SetInt(kPropFormat, kFormatJng);
    properties.SetInt(kPropImageType, header_.ImageType());
    properties.SetInt(kPropBitsPerChannel, header_.precision);
    properties.SetInt(kPropInterlaced, header_.progressive);
    properties.SetInt(kPropAlpha, header_.alpha);
    if (header_.alpha) properties.SetInt(kPropJngAlphaType, header_.alpha_type);
    metadata_.ToProperties(&properties);
    return kOk;
  }

  ErrCode ReadPage(uint32_t index, CStream& stream, CodecPageInfo* page, ConvertRequests* fix_ups,
                   CProgress& progress) override {
    if (index != 0) return kErrFormatPageNumber;
    progress.Begin(header_.height * (header_.alpha ? 2 : 1));
    const CScopeExit end([&] { progress.End(); });
    metadata_.RequestGamma(fix_ups);
    const ErrCode result = ReadJpeg(stream, kChunkJpegData, {0, header_.ColorBytes()}, page->rows,
                                    progress, &page->missing_rows);
    if (Err_Failed(result) || !header_.alpha) return result;
    const ErrCode alpha = ReadAlpha(stream, page->rows, progress);
    if (alpha == kOk) return result;
    return Err_IsCancelled(alpha) ? alpha : kWarnFormatCorrupted;
  }

  ErrCode PrepareWrite(CodecWritePage* page) override {
    const auto header = JngHeader::ForWriting(page->info);
    if (!header) return kErrFormatImageType;
    page->info.pixel_type = header->PixelType();
    page->info.colors_used = header->color ? 0 : 256;
    return Codec_CheckJpegSides(page->info);
  }

  ErrCode Write(CStream& stream, std::span<CodecWritePage> pages, CProgress& progress) override {
    const auto header = JngHeader::ForWriting(pages[0].info);
    return header ? Jng_Write(stream, *header, pages[0], progress) : kErrFormatImageType;
  }

 private:
  // A gray source fills all the channels, and a colour one gives a single channel its green.
  void Scatter(ByteSpan source, Channels channels, MutableByteSpan row) const {
    const size_t source_bytes = source.size() / header_.width;
    for (size_t x = 0; x < header_.width; ++x) {
      for (size_t i = 0; i < channels.count; ++i) {
        row[x * header_.PixelBytes() + channels.first + i] =
            source[x * source_bytes + (source_bytes == channels.count ? i : source_bytes / 2)];
      }
    }
  }

  // The rows that the data does not reach are named in `missing`.
  ErrCode ReadJpeg(CStream& stream, uint32_t type, Channels channels, CFrameBuffer* rows,
                   CProgress& progress, RowSpan* missing = nullptr) const {
    Bytes data;
    CChunkStream chunks(stream);
    while (chunks.Next() && chunks.Type() != kChunkEnd) {
      if (TypeOf(chunks) == type) AppendBytes(&data, chunks.ReadRest());
    }
    CJpegCodec decoder;
    JpegHeader frame;
    if (Err_Failed(decoder.PrepareDecode(data, &frame)) || frame.width != header_.width ||
        frame.height != header_.height) {
      return chunks.FailureOr(kErrFormatCorrupted);
    }
    uint32_t delivered = 0;
    const ErrCode result = decoder.ReadRows([&](uint32_t y, ByteSpan row) {
      Scatter(row, channels, rows->Row(y));
      delivered = y + 1;
      return progress.Step() ? kOk : kErrFormatCancelled;
    });
    if (missing) *missing = RowSpan::Beyond(delivered, header_.height);
    return Err_IsWarning(result) ? kWarnFormatCorrupted : result;
  }

  ErrCode ReadAlpha(CStream& stream, CFrameBuffer* rows, CProgress& progress) const {
    const Channels alpha{header_.ColorBytes(), 1};
    // What damage leaves undecoded stays visible.
    Bytes levels(header_.width, 255);
    for (uint32_t y = 0; y < header_.height; ++y) Scatter(levels, alpha, rows->Row(y));
    if (header_.alpha_type == JngAlphaType::kJpeg) {
      return ReadJpeg(stream, kChunkJpegAlpha, alpha, rows, progress);
    }
    if (!png_alpha_offset_) return kWarnFormatCorrupted;
    CPngRowReader reader(stream, *png_alpha_offset_, CPngRowReader::OtherChunks::kSkip);
    RETURN_IF_FAILED(reader.StartPass(header_.width, header_.AlphaDepth()));
    for (uint32_t y = 0; y < header_.height; ++y) {
      ByteSpan samples;
      if (const ErrCode result = reader.ReadRow(&samples); result != kOk) return result;
      Codec_PngSamplesToLevels(samples, header_.AlphaDepth(), levels);
      Scatter(levels, alpha, rows->Row(y));
      if (!progress.Step()) return kErrFormatCancelled;
    }
    return kOk;
  }

  JngHeader header_;
  CChunkMetadata metadata_;
  std::optional<uint64_t> png_alpha_offset_;
};

Option ImageTypeOption(const CodecOptionList& with_alpha) {
  return Option::Choice(kPropImageType, W("Image Type"),
                        {{Type::kGray8, W("Grayscale (8bpp)")},
                         {Type::kGray12, W("Grayscale (12bpp)")},
                         {Type::kGrayAlpha8, W("Grayscale with Alpha (8bpp)"), with_alpha},
                         {Type::kGrayAlpha12, W("Grayscale with Alpha (12bpp)"), with_alpha},
                         {Type::kRgb8, W("True-Color (8bpp)")},
                         {Type::kRgb12, W("True-Color (12bpp)")},
                         {Type::kRgba8, W("True-Color with Alpha (8bpp)"), with_alpha},
                         {Type::kRgba12, W("True-Color with Alpha (12bpp)"), with_alpha}});
}

Option AlphaTypeOption(const CodecOptionList& for_png, const CodecOptionList& for_jpeg) {
  return Option::Choice(kPropJngAlphaType, W("Alpha Type"),
                        {{JngAlphaType::kPng1, W("PNG (1bpp)"), for_png},
                         {JngAlphaType::kPng2, W("PNG (2bpp)"), for_png},
                         {JngAlphaType::kPng4, W("PNG (4bpp)"), for_png},
                         {JngAlphaType::kPng8, W("PNG (8bpp)"), for_png},
                         {JngAlphaType::kPng16, W("PNG (16bpp)"), for_png},
                         {JngAlphaType::kJpeg, W("JPEG (8bpp)"), for_jpeg}});
}

CodecOptionList SaveOptions() {
  const auto quality = [](uint32_t id, WStringView name) {
    return Option::Range(id, name, 1, 100).WithDefault(kJpegDefaultQuality);
  };
  const Option alpha_type =
      AlphaTypeOption({Option::Range(kPropZipLevel, W("ZIP Level"), 0, 10).WithDefault(0)},
                      {quality(kPropJngAlphaQuality, W("Alpha JPEG Quality"))})
          .WithDefault(JngAlphaType::kPng8);
  CodecOptionList options = {
      ImageTypeOption({alpha_type}).WithDefault(Type::kRgb8),
      quality(kPropJpegQuality, W("JPEG Quality")),
      Option::Range(kPropDpiX, W("Horizontal DPI"), 50, 9600).WithDefault(96),
      Option::Range(kPropDpiY, W("Vertical DPI"), 50, 9600).WithDefault(96),
  };
  CChunkMetadata::DescribeTexts(&options);
  return options;
}

CodecOptionList PageProperties() {
  CodecOptionList properties = {
      ImageTypeOption({}),
      Option::Integer(kPropBitsPerChannel, W("Bits per Channel"), {8, 12}),
      Option::Choice(kPropInterlaced, W("Interlace"),
                     {{0, W("Sequential")}, {1, W("Progressive")}}),
      Option::Integer(kPropDpiX, W("Horizontal DPI")),
      Option::Integer(kPropDpiY, W("Vertical DPI")),
      Option::NoYes(kPropAlpha, W("Has Alpha")),
      AlphaTypeOption({}, {}),
      Option::Real(kPropGamma, W("Gamma")),
  };
  CChunkMetadata::DescribeTexts(&properties);
  return properties;
}

}  // namespace

CodecDescriptor Codec_DescribeJng() {
  CodecDescriptor codec = {
      .format = kFormatJng,
      .display_name = W("JNG - JPEG Network Graphic"),
      .filter = W("*.jng"),
      .short_name = W("JPEG Network Graphic"),
      .mime_type = W("image/jng"),
      .flags = kCodecReadsPages | kCodecWrites,
      .automatic_types = {{PagePixelType::kIndexed1, Type::kRgb8},
                          {PagePixelType::kIndexed8, Type::kRgb8},
                          {PagePixelType::kGray8, Type::kGray8},
                          {PagePixelType::kGrayAlpha16, Type::kGrayAlpha8},
                          {PagePixelType::kRgb24, Type::kRgb8},
                          {PagePixelType::kRgba32, Type::kRgba8}},
      .substitute_types = {{Type::kBlackWhite, Type::kGray8},
                           {Type::kGray16, Type::kGray12},
                           {Type::kGrayAlpha16, Type::kGrayAlpha12},
                           {Type::kRgb16, Type::kRgb12},
                           {Type::kRgba16, Type::kRgba12}},
      .default_type = Type::kRgba8,
      .save_options = SaveOptions(),
      .page_properties = PageProperties(),
      .probe = Codec_JngProbe,
      .create = Codec_Create<CJngCodec>,
  };
  for (const Type indexed : {Type::kIndexed1, Type::kIndexed2, Type::kIndexed3, Type::kIndexed4,
                             Type::kIndexed5, Type::kIndexed6, Type::kIndexed7, Type::kIndexed8}) {
    codec.substitute_types.emplace_back(indexed, Type::kRgb8);
  }
  return codec;
}
