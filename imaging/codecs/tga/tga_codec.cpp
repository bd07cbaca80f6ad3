#include "imaging/codecs/tga/tga_codec.h"

#include "imaging/codecs/support/page_checks.h"
#include "imaging/codecs/support/row_loops.h"
#include "imaging/codecs/tga/tga_rows.h"

namespace {

using Option = CodecOptionDesc;
using Type = CodecImageType;

constexpr uint8_t kWrittenMapDepth = 24;
constexpr std::string_view kTooLargeText = "the 65535 x 65535 pixels that a TGA file holds";

struct TgaLayout {
  TgaKind kind;
  uint8_t depth;
  uint8_t alpha_bits;
  Type image_type;
  PagePixelType pixel_type;
};

// Writing takes the first of an image type, and reading the first that the file satisfies.
constexpr TgaLayout kLayouts[] = {
    {TgaKind::kColorMapped, 8, 0, Type::kIndexed8, PagePixelType::kIndexed8},
    {TgaKind::kGray, 8, 0, Type::kGray8, PagePixelType::kGray8},
    {TgaKind::kTrueColor, 15, 0, Type::kRgb555, PagePixelType::kRgb24},
    {TgaKind::kTrueColor, 16, 1, Type::kRgba5551, PagePixelType::kRgba32},
    {TgaKind::kTrueColor, 16, 0, Type::kRgb555, PagePixelType::kRgb24},
    {TgaKind::kTrueColor, 24, 0, Type::kRgb8, PagePixelType::kRgb24},
    {TgaKind::kTrueColor, 32, 8, Type::kRgba8, PagePixelType::kRgba32},
    {TgaKind::kTrueColor, 32, 0, Type::kRgb8, PagePixelType::kRgb24},
};

const TgaLayout* FindLayout(const TgaHeader& header, bool has_alpha) {
  for (const TgaLayout& layout : kLayouts) {
    if (layout.kind == header.kind && layout.depth == header.depth &&
        (has_alpha || layout.alpha_bits == 0)) {
      return &layout;
    }
  }
  return nullptr;
}

// The kind and depth of a file that no layout reads, for the message that refuses it.
std::string Describe(const TgaHeader& header) {
  constexpr std::pair<TgaKind, const char*> kKinds[] = {{TgaKind::kColorMapped, "colour-mapped"},
                                                        {TgaKind::kTrueColor, "true colour"},
                                                        {TgaKind::kGray, "grey"}};
  std::string text = "TGA";
  for (const auto& [kind, name] : kKinds) {
    if (kind == header.kind) text = name;
  }
  text += Str_FormatA(", %u bits a pixel", header.depth);
  if (header.alpha_bits != 0) text += Str_FormatA(", %u of them alpha", header.alpha_bits);
  return text;
}

const TgaLayout* FindWrittenLayout(const CPropSet& options) {
  for (const TgaLayout& layout : kLayouts) {
    if (options.GetInt<Type>(kPropImageType) == layout.image_type) return &layout;
  }
  return nullptr;
}

// Without its closing signature a file is known by a pixel at least; one cut before its pixels
// is a TGA file only by its name.
CodecMatch Codec_TgaProbe(CStream& stream) {
  const auto header = TgaHeader::Read(stream);
  if (!header) return CodecMatch::kNone;
  if (header->PixelsOffset() >= static_cast<uint64_t>(stream.GetSize())) return CodecMatch::kByName;
  return Tga_ReadFooter(stream) ? CodecMatch::kCertain : CodecMatch::kWeak;
}

bool ReadColorMap(CStream& stream, const TgaHeader& header, Palette* palette) {
  if (header.map_length == 0 || header.MapEntryBytes() < 2 || header.MapEntryBytes() > 4) {
    return false;
  }
  CStreamReader reader(stream, header.MapOffset());
  Bytes entry(header.MapEntryBytes());
  const size_t end = std::min<size_t>(header.map_first + header.map_length, palette->size());
  for (size_t slot = header.map_first; slot < end; ++slot) {
    if (!reader.Read(entry)) return false;
    const auto [blue, green, red, alpha] = Tga_ExpandColor(entry, header.map_depth);
    (*palette)[slot] = {blue, green, red, alpha};
  }
  return true;
}

// A palette is known only once the first row has been delivered.
void AppendHeaderAndMap(TgaHeader header, const CodecPageInfo& info, Bytes* out) {
  if (header.kind == TgaKind::kColorMapped) {
    header.map_length =
        static_cast<uint16_t>(std::min<size_t>(info.colors_used, info.palette.size()));
    header.map_depth = kWrittenMapDepth;
  }
  header.AppendTo(out);
  for (const PaletteEntry& entry : std::span(info.palette).first(header.map_length)) {
    out->insert(out->end(), {entry.blue, entry.green, entry.red});
  }
}

class CTgaCodec final : public CodecOps {
 public:
  ErrCode Open(CStream& stream, uint32_t* page_count) override {
    const auto header = TgaHeader::Read(stream);
    if (!header) return kErrFormatInvalid;
    header_ = *header;
    extension_offset_ = Tga_ReadFooter(stream);
    *page_count = 1;
    return Codec_CheckPageSize(header_.width, header_.height, stream.GetSize() * kTgaLongestPacket);
  }

  ErrCode GetPageInfo(uint32_t, CStream& stream, CodecPageInfo* page) override {
    bool has_alpha = header_.alpha_bits != 0;
    bool sound = extension_offset_.value_or(0) == 0 ||
                 Tga_ReadExtension(stream, *extension_offset_, page, &has_alpha);
    const TgaLayout* layout = FindLayout(header_, has_alpha);
    if (!layout) return Codec_Unsupported(Describe(header_));
    page->width = header_.width;
    page->height = header_.height;
    page->pixel_type = layout->pixel_type;
    page->colors_used = header_.kind == TgaKind::kTrueColor ? 0 : 256;
    if (header_.kind == TgaKind::kColorMapped)
      sound &= ReadColorMap(stream, header_, &page->palette);

    CPropSet& properties = page->properties;
    properties.SetInt(kPropOriginX, header_.origin_x);
    properties.SetInt(kPropOriginY, header_.origin_y);
    properties.SetInt(kPropVersion, extension_offset_ ? 2 : 1);
    properties.SetInt(kPropCompression,
                      header_.run_length ? CodecCompression::kRunLength : CodecCompression::kNone);
    properties.SetInt(kPropFormat, kFormatTga);
    properties.SetInt(kPropBitsPerPixel, header_.depth);
    properties.SetInt(kPropImageType, layout->image_type);
    return sound ? kOk : kWarnFormatCorrupted;
  }

  ErrCode ReadPage(uint32_t, CStream& stream, CodecPageInfo* page, ConvertRequests*,
                   CProgress& progress) override {
    CTgaRowReader reader(stream, header_);
    return Codec_ReadEachRow(page, !header_.top_to_bottom, progress, [&](uint32_t y) {
      return reader.ReadRow(page->rows->Row(header_.top_to_bottom ? y : header_.height - 1 - y));
    });
  }

  ErrCode PrepareWrite(CodecWritePage* page) override {
    CodecPageInfo& info = page->info;
    const auto compression = info.properties.GetInt<CodecCompression>(kPropCompression);
    if (!info.properties.GetInt(kPropImageType) ||
        (compression != CodecCompression::kNone && compression != CodecCompression::kRunLength)) {
      return kErrFormatOption;
    }
    const TgaLayout* layout = FindWrittenLayout(info.properties);
    if (!layout) return kErrFormatImageType;
    if (info.width > UINT16_MAX || info.height > UINT16_MAX) {
      return Codec_TooLarge(info.width, info.height, kTooLargeText);
    }
    info.pixel_type = layout->pixel_type;
    info.colors_used = layout->kind == TgaKind::kTrueColor ? 0 : 256;
    if (layout->kind == TgaKind::kColorMapped) {
      page->requests.push_back(SaveConvertRequest::Dither(info.properties.IsOn(kPropDither)));
      page->requests.push_back(SaveConvertRequest::BuildPalette());
    }
    return kOk;
  }

  ErrCode Write(CStream& stream, std::span<CodecWritePage> pages, CProgress& progress) override {
    const CodecPageInfo& info = pages[0].info;
    const TgaLayout* layout = FindWrittenLayout(info.properties);
    if (!layout) return kErrFormatOption;
    const TgaHeader header{
        .kind = layout->kind,
        .run_length = info.properties.GetInt<CodecCompression>(kPropCompression) ==
                      CodecCompression::kRunLength,
        .width = static_cast<uint16_t>(info.width),
        .height = static_cast<uint16_t>(info.height),
        .depth = layout->depth,
        .alpha_bits = layout->alpha_bits,
        .top_to_bottom = true,
    };
    RETURN_IF_FAILED(
        Codec_WritePage(stream, pages[0], progress, [&](uint32_t y, ByteSpan row, Bytes* out) {
          if (y == 0) AppendHeaderAndMap(header, info, out);
          Tga_AppendRow(header, row, out);
        }));
    if (stream.GetPosition() > UINT32_MAX) return Codec_TooLarge("a file over 4 GB");
    const auto offset = static_cast<uint32_t>(stream.GetPosition());
    return stream.Write(Tga_MakeTrailer(info, header.alpha_bits != 0, offset)).Code();
  }

 private:
  TgaHeader header_;
  std::optional<uint32_t> extension_offset_;
};

Option ImageTypeOption(CodecOptionList indexed_options) {
  return Option::Choice(kPropImageType, W("Image Type"),
                        {{Type::kIndexed8, W("Indexed"), std::move(indexed_options)},
                         {Type::kGray8, W("Grayscale")},
                         {Type::kRgb555, W("HiColor")},
                         {Type::kRgba5551, W("HiColor with Alpha")},
                         {Type::kRgb8, W("TrueColor")},
                         {Type::kRgba8, W("TrueColor with Alpha")}});
}

Option CompressionOption() {
  return Option::Choice(kPropCompression, W("Compression"),
                        {{CodecCompression::kNone, W("No compression")},
                         {CodecCompression::kRunLength, W("Run-Length")}});
}

CodecOptionList SaveOptions() {
  return {
      ImageTypeOption({Option::NoYes(kPropDither, W("Dither")).WithDefault(true)})
          .WithDefault(Type::kRgba8),
      CompressionOption().WithDefault(CodecCompression::kNone),
      Option::Text(kPropTitle, W("Title")),
      Option::Text(kPropAuthor, W("Author")),
      Option::Text(kPropSoftware, W("Software")),
      Option::Text(kPropComment, W("Comment")),
  };
}

CodecOptionList PageProperties() {
  return {
      ImageTypeOption({}),
      CompressionOption(),
      Option::Integer(kPropBitsPerPixel, W("Bits Per Pixel"), {8, 15, 16, 24, 32}),
      Option::Choice(kPropVersion, W("Version"),
                     {{1, W("Version 1.0")}, {2, W("Version 2.0 or later")}}),
      Option::Integer(kPropOriginX, W("X origin")),
      Option::Integer(kPropOriginY, W("Y origin")),
      Option::Text(kPropTitle, W("Title")),
      Option::Text(kPropAuthor, W("Author")),
      Option::Text(kPropCreationTime, W("Creation Time")),
      Option::Text(kPropSoftware, W("Software")),
      Option::Text(kPropComment, W("Comment")),
  };
}

}  // namespace

CodecDescriptor Codec_DescribeTga() {
  return {
      .format = kFormatTga,
      .display_name = W("TGA - Truevision Targa"),
      .filter = W("*.tga;*.vda;*.icb;*.vst;*.tpic"),
      .short_name = W("Truevision Targa"),
      .mime_type = W("image/x-tga"),
      .flags = kCodecReadsPages | kCodecWrites,
      .automatic_types = {{PagePixelType::kIndexed1, Type::kIndexed8},
                          {PagePixelType::kIndexed8, Type::kIndexed8},
                          {PagePixelType::kGray8, Type::kGray8},
                          {PagePixelType::kGrayAlpha16, Type::kRgba8},
                          {PagePixelType::kRgb24, Type::kRgb8},
                          {PagePixelType::kRgba32, Type::kRgba8}},
      .substitute_types = {{Type::kIndexed1, Type::kIndexed8},
                           {Type::kIndexed2, Type::kIndexed8},
                           {Type::kIndexed3, Type::kIndexed8},
                           {Type::kIndexed4, Type::kIndexed8},
                           {Type::kIndexed5, Type::kIndexed8},
                           {Type::kIndexed6, Type::kIndexed8},
                           {Type::kIndexed7, Type::kIndexed8},
                           {Type::kGray12, Type::kGray8},
                           {Type::kGray16, Type::kGray8},
                           {Type::kRgb12, Type::kRgb8},
                           {Type::kRgb16, Type::kRgb8},
                           {Type::kRgb565, Type::kRgb555}},
      .default_type = Type::kRgba8,
      .save_options = SaveOptions(),
      .page_properties = PageProperties(),
      .probe = Codec_TgaProbe,
      .create = Codec_Create<CTgaCodec>,
  };
}
