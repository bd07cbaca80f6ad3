#include "imaging/codecs/pnm/pnm_codec.h"

#include <algorithm>

#include "base/text/format.h"
#include "base/text/unicode.h"
#include "imaging/codecs/pnm/pnm_reader.h"
#include "imaging/codecs/support/page_checks.h"
#include "imaging/codecs/support/row_loops.h"

namespace {

constexpr uint32_t kPropMaxValue = FourCC("MAXV");
constexpr size_t kPlainLineLength = 250;

// The values of kPropCompression.
enum class PnmCoding { kAscii = 0, kBinary = 1 };

struct PnmFormat {
  uint32_t id;
  PagePixelType pixel_type;
  CodecImageType image_type;
  WStringView display_name;
  WStringView filter;
  WStringView short_name;
  WStringView mime_type;
  WStringView maxval_name;
};

constexpr PnmFormat kFormats[kPnmKindCount] = {
    {kFormatPbm, PagePixelType::kIndexed1, CodecImageType::kBlackWhite, W("PBM - Portable Bitmap"),
     W("*.pbm"), W("Portable Bitmap"), W("image/x-pbm"), W("")},
    {kFormatPgm, PagePixelType::kGray8, CodecImageType::kGray8, W("PGM - Portable Graymap"),
     W("*.pgm"), W("Portable Graymap"), W("image/x-pgm"), W("Max Gray Value")},
    {kFormatPpm, PagePixelType::kRgb24, CodecImageType::kRgb8, W("PPM - Portable Pixelmap"),
     W("*.ppm"), W("Portable Pixelmap"), W("image/x-ppm"), W("Max Component Value")},
};

constexpr const PnmFormat& FormatOf(PnmKind kind) { return kFormats[static_cast<int>(kind)]; }

// The text up to its first character that is neither printable ASCII nor a tab.
std::string CommentLine(WStringView comment) {
  std::string text = Str_WideToAnsi(comment);
  if (text.empty()) return text;
  const auto is_allowed = [](uint8_t c) { return c == '\t' || (c >= ' ' && c < 0x80); };
  text.erase(std::find_if_not(text.begin(), text.end(), is_allowed), text.end());
  return "# " + text + "\n";
}

class CPnmCodec final : public CodecOps {
 public:
  explicit CPnmCodec(PnmKind written_kind) : written_kind_(written_kind) {}

  ErrCode Open(CStream& stream, uint32_t* page_count) override {
    const auto header = Pnm_ReadHeader(stream);
    if (!header || !header->maxval || !header->width || !header->height) return kErrFormatInvalid;
    header_ = *header;
    *page_count = 1;
    return Codec_CheckPageSize(header_.width, header_.height, stream.GetSize() * 8);
  }

  ErrCode GetPageInfo(uint32_t index, CStream&, CodecPageInfo* page) override {
    if (index != 0) return kErrFormatPageNumber;
    const PnmFormat& format = FormatOf(header_.kind);
    page->width = header_.width;
    page->height = header_.height;
    page->pixel_type = format.pixel_type;
    if (header_.kind == PnmKind::kBitmap) {
      page->SetTwoColors(kPaletteWhite, kPaletteBlack);
    } else {
      page->properties.SetInt(kPropMaxValue, header_.maxval);
    }
    if (header_.kind == PnmKind::kGraymap) page->colors_used = std::min(header_.maxval, 255u) + 1;
    page->properties.SetInt(kPropFormat, format.id);
    page->properties.SetInt(kPropBitsPerPixel, Img_BitsPerPixel(format.pixel_type));
    page->properties.SetInt(kPropCompression,
                            header_.binary ? PnmCoding::kBinary : PnmCoding::kAscii);
    return kOk;
  }

  ErrCode ReadPage(uint32_t index, CStream& stream, CodecPageInfo* page, ConvertRequests* fix_ups,
                   CProgress& progress) override {
    if (index != 0) return kErrFormatPageNumber;
    if (header_.kind == PnmKind::kPixmap) {
      fix_ups->push_back({SaveConvertRequest::Kind::kSwapRedBlue});
    }
    CPnmReader reader(stream, header_);
    return Codec_ReadEachRow(page, false, progress,
                             [&](uint32_t y) { return reader.ReadRow(page->rows->Row(y)); });
  }

  ErrCode PrepareWrite(CodecWritePage* page) override {
    const PnmFormat& format = FormatOf(written_kind_);
    const CPropSet& options = page->info.properties;
    const PnmCoding coding =
        options.GetInt<PnmCoding>(kPropCompression).value_or(PnmCoding::kAscii);
    if (options.GetInt<CodecImageType>(kPropImageType) != format.image_type ||
        (coding != PnmCoding::kAscii && coding != PnmCoding::kBinary)) {
      return kErrFormatImageType;
    }
    if (written_kind_ == PnmKind::kBitmap) {
      return Codec_PrepareBlackWhite(page, kPaletteWhite, kPaletteBlack);
    }
    const bool color = written_kind_ == PnmKind::kPixmap;
    page->info.pixel_type = format.pixel_type;
    page->info.colors_used = color ? 0 : 256;
    if (color) page->requests.push_back({SaveConvertRequest::Kind::kSwapRedBlue});
    return kOk;
  }

  ErrCode Write(CStream& stream, std::span<CodecWritePage> pages, CProgress& progress) override {
    const CodecPageInfo& info = pages[0].info;
    const auto coding = info.properties.GetInt<PnmCoding>(kPropCompression);
    if (!coding) return kErrFormatOption;
    const bool binary = coding == PnmCoding::kBinary;
    RETURN_IF_FAILED(stream.WriteText(Str_FormatA(
        "P%d\n%s%d %d\n%s", 1 + static_cast<int>(written_kind_) + (binary ? kPnmKindCount : 0),
        CommentLine(info.properties.GetString(kPropComment)), info.width, info.height,
        written_kind_ == PnmKind::kBitmap ? "" : "255\n")));
    if (!binary) return WritePlainRaster(stream, pages[0], progress);
    return Codec_WritePage(stream, pages[0], progress,
                           [](uint32_t, ByteSpan row, Bytes* out) { AppendBytes(out, row); });
  }

 private:
  ErrCode WritePlainRaster(CStream& stream, CodecWritePage& page, CProgress& progress) const {
    const bool bitmap = written_kind_ == PnmKind::kBitmap;
    std::string line;
    const auto end_line = [&](Bytes* out) {
      AppendBytes(out, AsBytes(line += "\r\n"));
      line.clear();
    };
    return Codec_WritePage(stream, page, progress, [&](uint32_t y, ByteSpan row, Bytes* out) {
      for (size_t i = 0; i < (bitmap ? page.info.width : row.size()); ++i) {
        line += std::to_string(Codec_GetPacked(row, i, bitmap ? 1 : 8));
        line += ' ';
        if (line.size() >= kPlainLineLength) end_line(out);
      }
      if (y + 1 == page.info.height && !line.empty()) end_line(out);
    });
  }

  PnmKind written_kind_;
  PnmHeader header_;
};

void DescribeOptions(PnmKind kind, CodecDescriptor* codec) {
  const auto coding = [] {
    return CodecOptionDesc::Choice(
        kPropCompression, W("Format"),
        {{PnmCoding::kAscii, W("ASCII")}, {PnmCoding::kBinary, W("Binary")}});
  };
  codec->save_options = {coding().WithDefault(PnmCoding::kBinary)};
  codec->page_properties = {coding()};
  if (kind == PnmKind::kBitmap) {
    codec->save_options.push_back(
        CodecOptionDesc::NoYes(kPropDither, W("Use Dithering")).WithDefault(true));
  } else {
    codec->page_properties.push_back(
        CodecOptionDesc::Integer(kPropMaxValue, FormatOf(kind).maxval_name));
  }
  const auto comment = CodecOptionDesc::Text(kPropComment, W("Comment"));
  codec->save_options.push_back(comment);
  codec->page_properties.push_back(comment);
}

template <PnmKind kKind>
CodecDescriptor Describe() {
  const PnmFormat& format = FormatOf(kKind);
  CodecDescriptor codec{format.id,         format.display_name, format.filter,
                        format.short_name, format.mime_type,    kCodecReadsPages | kCodecWrites};
  codec.default_type = format.image_type;
  codec.probe = [](CStream& stream) {
    const auto header = Pnm_ReadHeader(stream);
    return header && header->kind == kKind ? CodecMatch::kCertain : CodecMatch::kNone;
  };
  codec.create = []() -> std::unique_ptr<CodecOps> { return std::make_unique<CPnmCodec>(kKind); };
  DescribeOptions(kKind, &codec);
  return codec;
}

}  // namespace

CodecDescriptor Codec_DescribePnm(uint32_t format) {
  if (format == kFormatPbm) return Describe<PnmKind::kBitmap>();
  return format == kFormatPgm ? Describe<PnmKind::kGraymap>() : Describe<PnmKind::kPixmap>();
}
