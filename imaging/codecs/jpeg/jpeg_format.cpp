#include "imaging/codecs/jpeg/jpeg_format.h"

#include "base/crypto/md5.h"
#include "base/scope_exit.h"
#include "imaging/codecs/support/gray_or_rgb.h"
#include "imaging/codecs/support/page_checks.h"
#include "imaging/codecs/support/row_loops.h"
#include "imaging/codecs/support/stream_reader.h"
#include "imaging/coders/jpeg/jpeg_codec.h"
#include "imaging/coders/jpeg/jpeg_markers.h"

namespace {

using enum CodecImageType;

constexpr uint32_t kPropJpegType = FourCC("JPDT");
// Huffman coding needs at least one bit for each block of 8 x 8 pixels.
constexpr uint64_t kMostPixelsPerByte = 8 * 64;
// Of a file that is being encoded, held before it goes to the stream.
constexpr size_t kDrainedBytes = 1 << 18;

CodecMatch Codec_JpegProbe(CStream& stream) {
  return Codec_StartsWith(stream, "\xFF\xD8\xFF") ? CodecMatch::kCertain : CodecMatch::kNone;
}

// With the orientation that Exif gives, 1 where it gives none.
ErrCode ReadHeader(CStream& stream, JpegHeader* header, uint32_t* orientation) {
  constexpr int64_t kUsualHeaderSize = 1 << 17;
  Bytes data;
  RETURN_IF_FAILED(Strm_ReadRange(stream, 0, std::min(stream.GetSize(), kUsualHeaderSize), &data));
  if (Err_Failed(CJpegCodec::ReadHeader(data, header))) {
    RETURN_IF_FAILED(Strm_ReadAll(stream, &data));
    RETURN_IF_FAILED(CJpegCodec::ReadHeader(data, header));
  }
  *orientation = Codec_JpegExifOrientation(data);
  return kOk;
}

// Gives a stream from its start a piece at a time, and digests what it gave. The first piece stays
// as long as the reader, each other one until the next.
class CPieceReader {
 public:
  explicit CPieceReader(CStream& stream) : stream_(stream), size_(stream.GetSize()) {}

  // Empty at the end, or after a failure, which ReadRest then gives.
  ByteSpan Next() {
    constexpr int64_t kPiece = 1 << 20;
    if (offset_ >= size_ || Err_Failed(result_)) return {};
    Bytes& piece = offset_ == 0 ? first_ : piece_;
    piece.resize(static_cast<size_t>(std::min(kPiece, size_ - offset_)));
    result_ = stream_.ReadAt(piece, offset_).Code();
    if (Err_Failed(result_)) return {};
    offset_ += std::ssize(piece);
    md5_.Update(piece);
    return piece;
  }
  // What the decoder did not ask for, after the end of the picture.
  ErrCode ReadRest() {
    while (!Next().empty()) {
    }
    return result_;
  }
  Md5Digest Digest() const { return md5_.Final(); }

 private:
  CStream& stream_;
  const int64_t size_;
  int64_t offset_ = 0;
  Bytes first_;
  Bytes piece_;
  CMd5 md5_;
  ErrCode result_ = kOk;
};

// The rows of an 8-bit gray or colour picture as decoding gives them; a row that damaged data
// gives fails, so that the page decoded whole shows the damage.
class CJpegRows final : public CPageRowSource {
 public:
  explicit CJpegRows(CStream& stream) : reader_(stream) {}

  ErrCode Start() {
    JpegHeader header;
    RETURN_IF_FAILED(
        codec_.PrepareDecode(reader_.Next(), &header, [this] { return reader_.Next(); }));
    if (header.precision != 8) return kErrFormatUnsupported;
    return codec_.StartPageRows();
  }

  ErrCode NextRow(MutableByteSpan row) override {
    RETURN_IF_FAILED(codec_.NextRow(row));
    return codec_.SawDamage() ? kErrFormatCorrupted : kOk;
  }
  ErrCode Finish() override { return kOk; }
  bool KeepsIndexesInPalette() const override { return false; }

 private:
  CPieceReader reader_;
  CJpegCodec codec_;
};

class CJpegFormatCodec final : public CodecOps {
 public:
  ErrCode Open(CStream&, uint32_t* page_count) override {
    *page_count = 1;
    return kOk;
  }

  ErrCode GetPageInfo(uint32_t index, CStream& stream, CodecPageInfo* page) override {
    if (index != 0) return kErrFormatPageNumber;
    JpegHeader header;
    uint32_t orientation = 1;
    RETURN_IF_FAILED(ReadHeader(stream, &header, &orientation));
    RETURN_IF_FAILED(
        Codec_CheckPageSize(header.width, header.height, stream.GetSize() * kMostPixelsPerByte));
    page->width = header.width;
    page->height = header.height;
    Codec_SetGrayOrRgb(header.IsColor(), page);

    const bool deep = header.precision != 8;
    CPropSet& properties = page->properties;
    properties.SetInt(kPropFormat, kFormatJpeg);
    properties.SetInt(kPropImageType,
                      header.IsColor() ? (deep ? kRgb12 : kRgb8) : (deep ? kGray12 : kGray8));
    properties.SetInt(kPropChannels, header.IsColor() ? 3 : 1);
    properties.SetInt(kPropBitsPerChannel, header.precision);
    properties.SetInt(kPropCompression, CodecCompression::kJpeg);
    properties.SetInt(kPropJpegType, header.frame_type);
    if (header.dpi_x != 0) properties.SetInt(kPropDpiX, header.dpi_x);
    if (header.dpi_y != 0) properties.SetInt(kPropDpiY, header.dpi_y);
    if (orientation != 1) {
      properties.SetInt(kPropOrientation, orientation);
      properties.SetInt(kPropExifOrientation, orientation);
    }
    return kOk;
  }

  // The data is read a piece at a time as the decoder asks for it, and all of it, so that its
  // digest is that of the file.
  ErrCode ReadPage(uint32_t index, CStream& stream, CodecPageInfo* page, ConvertRequests* fix_ups,
                   CProgress& progress) override {
    if (index != 0) return kErrFormatPageNumber;
    JpegHeader header;
    uint32_t orientation = 1;
    RETURN_IF_FAILED(ReadHeader(stream, &header, &orientation));
    Codec_AddOrientationFixUps(orientation, fix_ups);
    CPieceReader reader(stream);
    CJpegCodec codec;
    RETURN_IF_FAILED(codec.PrepareDecode(reader.Next(), &header, [&] { return reader.Next(); }));
    progress.Begin(header.height);
    const CScopeExit end([&] { progress.End(); });
    const ErrCode decoded = codec.ReadRows(Codec_StoreRows(page, progress));
    RETURN_IF_FAILED(reader.ReadRest());
    page->properties.SetString(kPropDataDigest, Codec_DigestText(reader.Digest()));
    return decoded;
  }

  ErrCode OpenRows(uint32_t index, CStream& stream, ConvertRequests* fix_ups,
                   std::unique_ptr<CPageRowSource>* rows) override {
    if (index != 0) return kErrFormatPageNumber;
    JpegHeader header;
    uint32_t orientation = 1;
    RETURN_IF_FAILED(ReadHeader(stream, &header, &orientation));
    Codec_AddOrientationFixUps(orientation, fix_ups);
    auto source = std::make_unique<CJpegRows>(stream);
    RETURN_IF_FAILED(source->Start());
    *rows = std::move(source);
    return kOk;
  }

  ErrCode PrepareWrite(CodecWritePage* page) override {
    const CPropSet& options = page->info.properties;
    const auto type = options.GetInt<CodecImageType>(kPropImageType);
    const bool color = type == kRgb8 || type == kRgb12;
    if (!color && type != kGray8 && type != kGray12) return kErrFormatImageType;
    if (options.Find(kPropJpegQuality) && !options.GetInt(kPropJpegQuality)) {
      return kErrFormatImageType;
    }
    Codec_SetGrayOrRgb(color, &page->info);
    return Codec_CheckJpegSides(page->info);
  }

  ErrCode Write(CStream& stream, std::span<CodecWritePage> pages, CProgress& progress) override {
    const CodecPageInfo& info = pages[0].info;
    const auto type = info.properties.GetInt<CodecImageType>(kPropImageType);
    const JpegEncodeParams params = {
        .width = info.width,
        .height = info.height,
        .color = info.pixel_type == PagePixelType::kRgb24,
        .quality = Codec_GetPercent(info.properties, kPropJpegQuality, kJpegDefaultQuality),
        .precision = type == kGray12 || type == kRgb12 ? 12u : 8u,
    };
    return Codec_WithRowProgress(pages, progress, [&] {
      // The file goes to the stream as it grows, before each row, so that it is never held whole.
      Bytes file;
      const CoderRowSource rows = Codec_FetchRows(pages[0], progress);
      const CoderRowSource draining = [&](MutableByteSpan row) -> ErrCode {
        if (file.size() >= kDrainedBytes) {
          RETURN_IF_FAILED(stream.Write(file));
          file.clear();
        }
        return rows(row);
      };
      RETURN_IF_FAILED(CJpegCodec::Encode(params, draining, &file));
      return stream.Write(file).Code();
    });
  }
};

CodecOptionDesc ImageTypeOption() {
  return CodecOptionDesc::Choice(kPropImageType, W("Image Type"),
                                 {{kGray8, W("Gray (8bpp)")},
                                  {kGray12, W("Gray (12bpp)")},
                                  {kRgb8, W("True-Color (8bpp)")},
                                  {kRgb12, W("True-Color (12bpp)")}});
}

CodecOptionList PageProperties() {
  using enum JpegFrameType;
  return {
      ImageTypeOption(),
      CodecOptionDesc::Integer(kPropChannels, W("Channels"), {1, 3}),
      CodecOptionDesc::Integer(kPropBitsPerChannel, W("Bits per channel"), {8, 12}),
      CodecOptionDesc::Choice(kPropJpegType, W("Jpeg type"),
                              {{kBaseline, W("Baseline")},
                               {kExtended, W("Extended sequential, Huffman")},
                               {kProgressive, W("Progressive, Huffman")},
                               {kExtendedArithmetic, W("Extended sequential, arithmetic")},
                               {kProgressiveArithmetic, W("Progressive, arithmetic")}}),
      CodecOptionDesc::Integer(kPropDpiX, W("Horizontal DPI")),
      CodecOptionDesc::Integer(kPropDpiY, W("Vertical DPI")),
  };
}

}  // namespace

CodecDescriptor Codec_DescribeJpeg() {
  return {
      .format = kFormatJpeg,
      .display_name = W("JPEG - Joint Photographic Experts Group"),
      .filter = W("*.jpg;*.jpeg"),
      .short_name = W("JPEG"),
      .mime_type = W("image/x-jpeg"),
      .flags = kCodecReadsPages | kCodecWrites,
      .automatic_types = Codec_GrayOrRgbTypes(),
      .substitute_types = {{kBlackWhite, kGray8},
                           {kGray16, kGray12},
                           {kGrayAlpha8, kGray8},
                           {kGrayAlpha12, kGray12},
                           {kGrayAlpha16, kGray12},
                           {kRgb16, kRgb12},
                           {kRgba16, kRgb12}},
      .default_type = kRgb8,
      .save_options = {ImageTypeOption().WithDefault(kRgb8),
                       CodecOptionDesc::Range(kPropJpegQuality, W("JPEG Quality"), 1, 100)
                           .WithDefault(kJpegDefaultQuality)},
      .page_properties = PageProperties(),
      .probe = Codec_JpegProbe,
      .create = Codec_Create<CJpegFormatCodec>,
  };
}
