#include "imaging/codecs/bmp/bmp_codec.h"

#include <algorithm>

#include "base/byte_writer.h"
#include "base/error_registry.h"
#include "base/text/format.h"
#include "imaging/codecs/bmp/bmp_coded_rows.h"
#include "imaging/codecs/bmp/bmp_header.h"
#include "imaging/codecs/support/resolution.h"
#include "imaging/codecs/support/row_loops.h"

namespace {

using Type = CodecImageType;

// What an image type is delivered and stored as.
struct BmpVariant {
  Type type;
  PagePixelType pixels;
  uint32_t bits;
  DibMasks masks = {};
};

constexpr BmpVariant kVariants[] = {
    {Type::kIndexed1, PagePixelType::kIndexed1, 1},
    {Type::kBlackWhite, PagePixelType::kIndexed1, 1},
    {Type::kIndexed4, PagePixelType::kIndexed8, 4},
    {Type::kIndexed8, PagePixelType::kIndexed8, 8},
    {Type::kGray8, PagePixelType::kGray8, 8},
    {Type::kRgb555, PagePixelType::kRgb24, 16},
    {Type::kRgb565, PagePixelType::kRgb24, 16, kDibMasks565},
    {Type::kRgb8, PagePixelType::kRgb24, 24},
    {Type::kRgba8, PagePixelType::kRgba32, 32, kDibMasksRgba},
};

const BmpVariant* FindVariant(const CPropSet& options) {
  const auto* found =
      std::ranges::find(kVariants, options.GetInt<Type>(kPropImageType), &BmpVariant::type);
  return found == std::end(kVariants) ? nullptr : found;
}

bool IsRunLength(const DibLayout& layout) {
  return layout.compression == DibCompression::kRle4 || layout.compression == DibCompression::kRle8;
}

std::pair<PagePixelType, Type> Classify(const BmpHeader& header) {
  const uint32_t bits = header.layout.bits_per_pixel;
  if (bits == 1) return {PagePixelType::kIndexed1, Type::kIndexed1};
  if (bits < 8) return {PagePixelType::kIndexed8, Type::kIndexed4};
  if (bits == 8 && header.palette == Codec_GrayPalette())
    return {PagePixelType::kGray8, Type::kGray8};
  if (bits == 8) return {PagePixelType::kIndexed8, Type::kIndexed8};
  if (header.layout.masks.alpha) return {PagePixelType::kRgba32, Type::kRgba8};
  if (bits > 16) return {PagePixelType::kRgb24, Type::kRgb8};
  return {PagePixelType::kRgb24,
          header.layout.masks == kDibMasks565 ? Type::kRgb565 : Type::kRgb555};
}

Bytes EncodeRunLength(ByteSpan row, uint32_t bits) {
  constexpr size_t kLongest = 255;
  // Shorter literals would read as escapes.
  constexpr size_t kShortestLiteral = 3;
  const auto run_at = [&](size_t x, size_t most) {
    size_t length = 1;
    while (length < most && x + length < row.size() && row[x + length] == row[x]) ++length;
    return length;
  };
  Bytes out;
  for (size_t x = 0, length = 0; x < row.size(); x += length) {
    length = 0;
    while (length < kLongest && x + length < row.size() && run_at(x + length, 4) < 4) ++length;
    if (length < kShortestLiteral) {
      length = run_at(x, kLongest);
      out.push_back(static_cast<uint8_t>(length));
      out.push_back(static_cast<uint8_t>(bits == 4 ? row[x] * 0x11 : row[x]));
      continue;
    }
    out.insert(out.end(), {0, static_cast<uint8_t>(length)});
    const size_t start = out.size();
    out.resize(start + (length * bits + 15) / 16 * 2);
    for (size_t i = 0; i < length; ++i)
      Codec_PutPacked(std::span(out).subspan(start), i, bits, row[x + i]);
  }
  out.insert(out.end(), {0, 0});  // end of line
  return out;
}

Bytes EncodePlain(ByteSpan row, uint32_t width, const BmpVariant& variant) {
  Bytes out;
  if (variant.bits == 4) {
    out.resize((width + 1) / 2);
    for (size_t x = 0; x < width; ++x) Codec_PutPacked(out, x, 4, row[x]);
  } else if (variant.bits == 16) {
    const int green_bits = variant.type == Type::kRgb565 ? 6 : 5;
    const auto scale = [](int level, int bits) { return (level * ((1 << bits) - 1) + 127) / 255; };
    for (size_t i = 0; i < row.size(); i += 3) {
      const int red_green = scale(row[i + 2], 5) << green_bits | scale(row[i + 1], green_bits);
      CByteWriter(&out, ByteOrder::kLittle)
          .U16(static_cast<uint16_t>(red_green << 5 | scale(row[i], 5)));
    }
  } else {
    out = ToBytes(row);
  }
  out.resize(Codec_DibStride(width, variant.bits));
  return out;
}

BmpHeader MakeHeader(const CodecPageInfo& info, const BmpVariant& variant) {
  const CPropSet& options = info.properties;
  BmpHeader header;
  header.width = info.width;
  header.height = info.height;
  header.layout.bits_per_pixel = variant.bits;
  header.layout.masks = variant.masks;
  if (variant.masks != DibMasks()) {
    header.layout.compression = DibCompression::kBitFields;
  } else if (options.GetInt<CodecCompression>(kPropCompression) == CodecCompression::kRunLength) {
    if (variant.bits == 4) header.layout.compression = DibCompression::kRle4;
    if (variant.bits == 8) header.layout.compression = DibCompression::kRle8;
  }
  header.pixels_per_metre_x = Codec_PixelsPerMetre(options.GetInt(kPropDpiX).value_or(0));
  header.pixels_per_metre_y = Codec_PixelsPerMetre(options.GetInt(kPropDpiY).value_or(0));
  return header;
}

// The file's sizes are 32-bit fields.
ErrCode FailTooLarge(const BmpHeader& header, uint64_t file_size) {
  return Err_FailWith(
      Codec_BmpError(ErrCommon::kTooLarge),
      Str_FormatA("%u x %u pixels of %u bits make a file of %u bytes, more than the "
                  "4 GiB that a BMP file holds",
                  header.width, header.height, header.layout.bits_per_pixel, file_size));
}

void TakeColors(const CodecWritePage& page, BmpHeader* header) {
  header->colors_used = page.info.colors_used;
  header->palette = page.info.palette;
}

// Plain rows take their whole size, which holds with the most colours that the page can have.
// Coded rows of 4 or 8 bits cannot reach 4 GiB within the pixel limit.
ErrCode CheckPlainSize(const CodecWritePage& page, const BmpVariant& variant) {
  BmpHeader header = MakeHeader(page.info, variant);
  if (IsRunLength(header.layout)) return kOk;
  TakeColors(page, &header);
  const uint64_t size = header.Serialize(0).size() +
                        Codec_DibStride(header.width, variant.bits) * uint64_t{header.height};
  return size > UINT32_MAX ? FailTooLarge(header, size) : kOk;
}

// Plain rows have a known size, so each goes to its place as it comes: the rows come from the top
// and are stored from the bottom. PrepareWrite has refused a page past 4 GiB.
ErrCode WritePlain(CStream& stream, CodecWritePage& page, const BmpVariant& variant,
                   BmpHeader* header, CProgress& progress) {
  const uint64_t stride = Codec_DibStride(header->width, variant.bits);
  const uint64_t pixel_bytes = stride * header->height;
  Bytes row(page.RowBytes());
  int64_t start = 0;
  return Codec_ForEachRow(header->height, progress, [&](uint32_t y) {
    RETURN_IF_FAILED(page.next_row(row));
    if (y == 0) {
      TakeColors(page, header);
      const Bytes head = header->Serialize(static_cast<uint32_t>(pixel_bytes));
      RETURN_IF_FAILED(stream.Write(head));
      start = static_cast<int64_t>(head.size());
      RETURN_IF_FAILED(stream.SetSize(start + static_cast<int64_t>(pixel_bytes)));
    }
    RETURN_IF_FAILED(
        stream.SeekTo(start + static_cast<int64_t>((header->height - 1 - y) * stride)));
    return Err_CodeOf(stream.Write(EncodePlain(row, header->width, variant)));
  });
}

// Coded rows have their size only once they are coded, and come in the opposite order to that in
// which they are stored.
ErrCode WriteRunLength(CStream& stream, CodecWritePage& page, const BmpVariant& variant,
                       BmpHeader* header, CProgress& progress) {
  TakeColors(page, header);
  const uint64_t most = UINT32_MAX - header->Serialize(0).size();
  CBmpCodedRows stored;
  Bytes row(page.RowBytes());
  RETURN_IF_FAILED(Codec_ForEachRow(header->height, progress, [&](uint32_t y) {
    RETURN_IF_FAILED(page.next_row(row));
    Bytes coded = EncodeRunLength(row, variant.bits);
    if (y == 0) coded.back() = 1;  // the top row is stored last: the end of the bitmap
    RETURN_IF_FAILED(stored.Add(std::move(coded)));
    return stored.Size() <= most ? kOk : FailTooLarge(*header, stored.Size());
  }));
  TakeColors(page, header);
  RETURN_IF_FAILED(stream.Write(header->Serialize(static_cast<uint32_t>(stored.Size()))));
  return stored.WriteLastFirst(stream);
}

class CBmpCodec final : public CodecOps {
 public:
  ErrCode Open(CStream& stream, uint32_t* page_count) override {
    *page_count = 1;
    return header_.Read(stream);
  }

  ErrCode GetPageInfo(uint32_t index, CStream&, CodecPageInfo* page) override {
    if (index != 0) return Codec_BmpError(ErrCommon::kInvalidPageNumber);
    const auto [pixels, type] = Classify(header_);
    page->pixel_type = pixels;
    page->width = header_.width;
    page->height = header_.height;
    page->colors_used = header_.colors_used;
    page->palette = header_.palette;
    CPropSet& properties = page->properties;
    properties.SetInt(kPropImageType, type);
    properties.SetInt(kPropBitsPerPixel, header_.layout.bits_per_pixel);
    properties.SetInt(kPropCompression, IsRunLength(header_.layout) ? CodecCompression::kRunLength
                                                                    : CodecCompression::kNone);
    const int32_t dpi_x = Codec_DpiFromPixelsPerMetre(header_.pixels_per_metre_x);
    const int32_t dpi_y = Codec_DpiFromPixelsPerMetre(header_.pixels_per_metre_y);
    if (dpi_x > 0 && dpi_y > 0) {
      properties.SetInt(kPropDpiX, dpi_x);
      properties.SetInt(kPropDpiY, dpi_y);
    }
    return kOk;
  }

  ErrCode ReadPage(uint32_t, CStream& stream, CodecPageInfo* page, ConvertRequests*,
                   CProgress& progress) override {
    RETURN_IF_FAILED(stream.SeekTo(header_.pixel_offset));
    progress.Begin(header_.height);
    const ErrCode result =
        Codec_TransferRows(header_.layout, stream, page->rows, progress, &page->missing_rows);
    progress.End();
    return result;
  }

  // Plain rows lie where their place in the file says, from the bottom or the top.
  ErrCode OpenRows(uint32_t index, CStream& stream, ConvertRequests*,
                   std::unique_ptr<CPageRowSource>* rows) override {
    if (index != 0) return Codec_BmpError(ErrCommon::kInvalidPageNumber);
    return Codec_OpenDibRows(header_.layout, stream, header_.pixel_offset, header_.width,
                             header_.height, Img_BitsPerPixel(Classify(header_).first), rows);
  }

  ErrCode PrepareWrite(CodecWritePage* page) override {
    CodecPageInfo& info = page->info;
    const BmpVariant* variant = FindVariant(info.properties);
    if (!variant) return Codec_BmpError(ErrCommon::kInternalError);
    info.pixel_type = variant->pixels;
    info.colors_used = variant->bits <= 8 ? 1u << variant->bits : 0;
    if (variant->type == Type::kBlackWhite || variant->type == Type::kGray8) {
      info.palette = Codec_GrayPalette(variant->bits);
      page->requests.push_back(SaveConvertRequest::UseGivenPalette());
    }
    page->requests.push_back(SaveConvertRequest::Dither(info.properties.IsOn(kPropDither)));
    return CheckPlainSize(*page, *variant);
  }

  ErrCode Write(CStream& stream, std::span<CodecWritePage> pages, CProgress& progress) override {
    CodecWritePage& page = pages.front();
    const BmpVariant& variant = *FindVariant(page.info.properties);
    BmpHeader header = MakeHeader(page.info, variant);
    return IsRunLength(header.layout) ? WriteRunLength(stream, page, variant, &header, progress)
                                      : WritePlain(stream, page, variant, &header, progress);
  }

 private:
  BmpHeader header_;
};

CodecOptionDesc CompressionOption() {
  return CodecOptionDesc::Choice(kPropCompression, W("Compression"),
                                 {{CodecCompression::kNone, W("No Compression")},
                                  {CodecCompression::kRunLength, W("RLE")}})
      .WithDefault(CodecCompression::kNone);
}

CodecOptionDesc ImageTypeOption() {
  const CodecOptionDesc dither = CodecOptionDesc::NoYes(kPropDither, W("Dither")).WithDefault(true);
  return CodecOptionDesc::Choice(
             kPropImageType, W("Image Type"),
             {{Type::kBlackWhite, W("Black&White"), {dither}},
              {Type::kIndexed1, W("Indexed (1bpp)"), {dither}},
              {Type::kIndexed4, W("Indexed (4bpp)"), {dither, CompressionOption()}},
              {Type::kIndexed8, W("Indexed (8bpp)"), {dither, CompressionOption()}},
              {Type::kGray8, W("Gray (8bpp)"), {CompressionOption()}},
              {Type::kRgb555, W("High Color (15bpp)")},
              {Type::kRgb565, W("High Color (16bpp)")},
              {Type::kRgb8, W("True Color (24bpp)")},
              {Type::kRgba8, W("True Color with Alpha (32bpp)")}})
      .WithDefault(Type::kRgb8);
}

}  // namespace

CodecDescriptor Codec_DescribeBmp() {
  using Option = CodecOptionDesc;
  return {
      .format = kFormatBmp,
      .display_name = W("BMP - Windows Bitmap"),
      .filter = W("*.bmp;*.dib;*.rle"),
      .short_name = W("Windows Bitmap"),
      .mime_type = W("image/bmp"),
      .flags = kCodecReadsPages | kCodecWrites,
      .automatic_types = {{PagePixelType::kIndexed1, Type::kIndexed1},
                          {PagePixelType::kIndexed8, Type::kIndexed8},
                          {PagePixelType::kGray8, Type::kGray8},
                          {PagePixelType::kGrayAlpha16, Type::kRgba8},
                          {PagePixelType::kRgba32, Type::kRgba8}},
      .default_type = Type::kRgb8,
      .save_options = {ImageTypeOption(),
                       Option::Range(kPropDpiX, W("Horizontal DPI"), 50, 9600).WithDefault(96),
                       Option::Range(kPropDpiY, W("Vertical DPI"), 50, 9600).WithDefault(96)},
      .page_properties = {ImageTypeOption(), CompressionOption(),
                          Option::Integer(kPropDpiX, W("Horizontal DPI")),
                          Option::Integer(kPropDpiY, W("Vertical DPI")),
                          Option::Integer(kPropBitsPerPixel, W("Bits Per Pixel"))},
      .probe =
          [](CStream& stream) {
            return Codec_HasBmpHeader(stream) ? CodecMatch::kCertain : CodecMatch::kNone;
          },
      .create = Codec_Create<CBmpCodec>,
  };
}
