#include "imaging/codecs/tiff/tiff_page_writer.h"

#include <algorithm>
#include <functional>

#include "base/error_registry.h"
#include "base/filters/flate.h"
#include "base/text/format.h"
#include "base/text/unicode.h"
#include "imaging/codecs/support/gray_or_rgb.h"
#include "imaging/codecs/support/row_loops.h"
#include "imaging/codecs/tiff/compression/tiff_predictor.h"
#include "imaging/codecs/tiff/compression/tiff_scheme.h"
#include "imaging/codecs/tiff/container/tiff_directory_builder.h"
#include "imaging/codecs/tiff/tiff_page_info.h"
#include "imaging/coders/jpeg/jpeg_codec.h"

namespace {

using Type = CodecImageType;
using enum TiffCompression;
using enum TiffPhotometric;

struct WrittenType {
  Type image_type;
  PagePixelType pixel_type;
  uint32_t colors;
  uint32_t samples;
  uint32_t bits;
  TiffPhotometric photometric;
};

constexpr WrittenType kWrittenTypes[] = {
    {Type::kBlackWhite, PagePixelType::kIndexed1, 2, 1, 1, kWhiteIsZero},
    {Type::kIndexed4, PagePixelType::kIndexed8, 16, 1, 4, kPalette},
    {Type::kIndexed8, PagePixelType::kIndexed8, 256, 1, 8, kPalette},
    {Type::kGray8, PagePixelType::kGray8, 256, 1, 8, kBlackIsZero},
    {Type::kGrayAlpha8, PagePixelType::kGrayAlpha16, 256, 2, 8, kBlackIsZero},
    {Type::kRgb8, PagePixelType::kRgb24, 0, 3, 8, kRgb},
    {Type::kRgba8, PagePixelType::kRgba32, 0, 4, 8, kRgb},
};

const WrittenType* FindType(const CPropSet& options) {
  Type type = options.GetInt<Type>(kPropImageType).value_or(Type::kRgb8);
  if (type > Type::kRgba8 && type <= Type::kRgba5551) type = Type::kRgba8;
  const auto found = std::ranges::find(kWrittenTypes, type, &WrittenType::image_type);
  return found == std::end(kWrittenTypes) ? nullptr : found;
}

TiffLayout ChooseLayout(const CodecPageInfo& info, const WrittenType& type) {
  constexpr TiffCompression kWritten[] = {kCcittRle, kGroup3,       kGroup4,   kLzw,       kJpeg,
                                          kDeflate,  kCcittRleWord, kPackBits, kOldDeflate};
  const CPropSet& options = info.properties;
  TiffLayout layout = {info.width, info.height, info.width, info.height, type.samples, type.bits};
  layout.alpha_index = type.samples % 2 == 0 ? type.samples - 1 : 0;
  const auto compression = options.GetInt<TiffCompression>(kPropCompression).value_or(kNone);
  if (std::ranges::count(kWritten, compression) != 0) layout.compression = compression;
  layout.photometric = type.photometric;
  if ((type.bits == 1 && options.IsOn(kPropPhotometric)) ||
      (type.bits == 4 && options.IsOn(kPropGray))) {
    layout.photometric = kBlackIsZero;
  }
  return layout;
}

using StripSink = std::function<ErrCode(ByteSpan strip)>;

ErrCode FailPastFourGiB() {
  return Err_FailWith(kErrTiffTooLarge, "the file would pass the 4 GiB that a TIFF file holds");
}

// Coded strips have their size only once they are coded, and JPEG sides have a limit of their own.
ErrCode CheckSize(const CodecPageInfo& info, const TiffLayout& layout) {
  if (layout.compression == kJpeg) return Codec_CheckJpegSides(info);
  const uint64_t bytes = uint64_t{layout.RowBytes()} * layout.height;
  if (layout.compression != kNone || bytes <= UINT32_MAX) return kOk;
  return Err_FailWith(
      kErrTiffTooLarge,
      Str_FormatA("%u x %u pixels of %u bits take %u bytes, more than the 4 GiB "
                  "that a TIFF file holds",
                  layout.width, layout.height, layout.samples * layout.bits, bytes));
}

// Each strip and the directory start on a word. A strip may come in pieces, each written as it
// comes.
class CStripWriter {
 public:
  explicit CStripWriter(CStream& stream) : stream_(stream) {}

  ErrCode Begin() {
    const uint64_t end = stream_.GetSize();
    const uint64_t start = RoundUpTo(end, 2);
    if (start > UINT32_MAX) return FailPastFourGiB();
    RETURN_IF_FAILED(stream_.SeekTo(end));
    RETURN_IF_FAILED(Strm_WriteFill(stream_, 0, start - end));
    offsets_.push_back(static_cast<uint32_t>(start));
    counts_.push_back(0);
    return kOk;
  }
  ErrCode Add(ByteSpan piece) {
    if (uint64_t{offsets_.back()} + counts_.back() + piece.size() > UINT32_MAX)
      return FailPastFourGiB();
    counts_.back() += static_cast<uint32_t>(piece.size());
    return stream_.Write(piece).Code();
  }
  ErrCode Append(ByteSpan strip) {
    RETURN_IF_FAILED(Begin());
    return Add(strip);
  }

  const std::vector<uint32_t>& Offsets() const { return offsets_; }
  const std::vector<uint32_t>& Counts() const { return counts_; }

 private:
  CStream& stream_;
  std::vector<uint32_t> offsets_;
  std::vector<uint32_t> counts_;
};

// The JPEG data of a page is one strip, which goes to the file as it grows, before each row, so
// that it is never held whole.
ErrCode EncodeJpeg(const TiffLayout& layout, const CPropSet& options, const CoderRowSource& source,
                   CTiffDirectoryBuilder& directory, CStripWriter& strips) {
  constexpr size_t kDrainedBytes = size_t{1} << 18;
  const JpegEncodeParams params = {
      layout.width, layout.height, layout.samples == 3,
      Codec_GetPercent(options, kPropJpegQuality, kJpegDefaultQuality)};
  Bytes tables, piece;
  const CoderRowSource draining = [&](MutableByteSpan row) -> ErrCode {
    if (piece.size() >= kDrainedBytes) {
      RETURN_IF_FAILED(strips.Add(piece));
      piece.clear();
    }
    return source(row);
  };
  RETURN_IF_FAILED(strips.Begin());
  RETURN_IF_FAILED(CJpegCodec::Encode(params, draining, &piece, &tables));
  RETURN_IF_FAILED(strips.Add(piece));
  directory.SetBytes(TiffTag::kJpegTables, TiffType::kUndefined, tables);
  if (params.color) directory.SetShort(TiffTag::kPhotometric, kYCbCr);
  // The tag's absence means colour at half the resolution across and down.
  if (params.color && params.quality >= kJpegFullColourQuality)
    directory.Set(TiffTag::kYCbCrSubsampling, TiffType::kShort, {1, 1});
  return kOk;
}

TiffEncodeOptions ChooseEncodeOptions(const CPropSet& options) {
  constexpr int kLibraryDefaultLevel = 10;
  int level = options.GetInt(kPropZipLevel).value_or(kTiffDefaultZipLevel);
  if (level == 0 || level == kLibraryDefaultLevel) level = kFlateDefaultLevel;
  return {(options.IsOn(kPropFax2D) ? kTiffT4TwoDimensional : 0) |
              (options.IsOn(kPropFaxAlignEol) ? kTiffT4FillBits : 0),
          level < 0 || level > kFlateBestLevel ? kTiffDefaultZipLevel : level};
}

// Each strip goes to the file once it is coded, so that the rows of a large page are never held
// beside it; a page of up to a megabyte has one strip.
ErrCode EncodeRows(const TiffLayout& layout, const CodecWritePage& page,
                   const CoderRowSource& source, CTiffDirectoryBuilder& directory,
                   const StripSink& sink) {
  constexpr size_t kStripBytes = size_t{1} << 20;
  const bool differenced = page.info.properties.IsOn(kPropPredictor);
  const size_t row_bytes = layout.RowBytes();
  const auto rows_per_strip = static_cast<uint32_t>(
      std::clamp<size_t>(kStripBytes / std::max<size_t>(row_bytes, 1), 1, layout.height));
  const TiffEncodeOptions options = ChooseEncodeOptions(page.info.properties);
  if (differenced) directory.SetShort(TiffTag::kPredictor, TiffPredictor::kHorizontal);
  if (layout.compression == kGroup3) directory.SetLong(TiffTag::kT4Options, options.t4_options);
  directory.SetLong(TiffTag::kRowsPerStrip, rows_per_strip);
  Bytes rows;
  Bytes indexes(layout.bits == 4 ? page.RowBytes() : 0);
  for (uint32_t first = 0; first < layout.height; first += rows_per_strip) {
    TiffLayout strip_layout = layout;
    strip_layout.height = std::min(rows_per_strip, layout.height - first);
    rows.assign(row_bytes * strip_layout.height, 0);
    for (size_t y = 0; y < strip_layout.height; ++y) {
      const MutableByteSpan row = MutableByteSpan(rows).subspan(y * row_bytes, row_bytes);
      RETURN_IF_FAILED(source(indexes.empty() ? row : indexes));
      for (size_t x = 0; x < indexes.size(); ++x) Codec_PutPacked(row, x, 4, indexes[x] & 15);
      if (differenced) Tiff_TakeDifferences(layout, row);
    }
    Bytes strip;
    RETURN_IF_FAILED(Codec_TiffEncodeStrip(strip_layout, options, rows, &strip));
    RETURN_IF_FAILED(sink(strip));
  }
  return kOk;
}

void DescribeLayout(const TiffLayout& layout, CTiffDirectoryBuilder& directory) {
  directory.SetLong(TiffTag::kImageWidth, layout.width);
  directory.SetLong(TiffTag::kImageLength, layout.height);
  directory.SetLong(TiffTag::kRowsPerStrip, layout.height);
  directory.Set(TiffTag::kBitsPerSample, TiffType::kShort,
                std::vector(layout.samples, layout.bits));
  directory.SetShort(TiffTag::kSamplesPerPixel, layout.samples);
  directory.SetShort(TiffTag::kCompression, layout.compression);
  directory.SetShort(TiffTag::kPhotometric, layout.photometric);
  directory.SetShort(TiffTag::kPlanarConfiguration, 1);
  if (layout.alpha_index != 0) {
    directory.SetShort(TiffTag::kExtraSamples, TiffExtraSample::kUnassociatedAlpha);
  }
}

void DescribeOptions(const CPropSet& options, CTiffDirectoryBuilder& directory) {
  directory.SetLong(TiffTag::kNewSubfileType, options.IsOn(kPropThumbnail));
  directory.SetShort(TiffTag::kResolutionUnit, TiffResolutionUnit::kInch);
  const auto dpi_x = options.GetInt<uint32_t>(kPropDpiX);
  const auto dpi_y = options.GetInt<uint32_t>(kPropDpiY);
  if (dpi_x || dpi_y) {
    directory.Set(TiffTag::kXResolution, TiffType::kRational, {dpi_x ? *dpi_x : *dpi_y, 1});
    directory.Set(TiffTag::kYResolution, TiffType::kRational, {dpi_y ? *dpi_y : *dpi_x, 1});
  }
  for (const TiffTextField& field : kTiffTextFields) {
    const WStringView text = options.GetString(field.property);
    if (text.empty()) continue;
    directory.SetBytes(field.tag, TiffType::kAscii, AsBytes(Str_WideToAnsi(text) + '\0'));
  }
}

void DescribePalette(std::span<const PaletteEntry> palette, CTiffDirectoryBuilder& directory) {
  std::vector<uint32_t> map;
  for (const auto channel : {&PaletteEntry::red, &PaletteEntry::green, &PaletteEntry::blue}) {
    for (const PaletteEntry& entry : palette) map.push_back(entry.*channel * 257);
  }
  directory.Set(TiffTag::kColorMap, TiffType::kShort, map);
}

}  // namespace

ErrCode Codec_TiffPreparePage(CodecWritePage* page) {
  CodecPageInfo& info = page->info;
  const WrittenType* type = FindType(info.properties);
  if (!type) {
    const int32_t asked = info.properties.GetInt<int32_t>(kPropImageType).value_or(0);
    return Err_FailWith(kErrTiffColorSpace, Str_FormatA("image type %d", asked));
  }
  const TiffLayout layout = ChooseLayout(info, *type);
  const TiffCompression scheme = layout.compression;
  const bool suits_jpeg = type->image_type == Type::kGray8 || type->image_type == Type::kRgb8;
  if ((scheme == kJpeg && !suits_jpeg) || (layout.IsFax() && layout.bits != 1))
    return kErrTiffCompression;
  RETURN_IF_FAILED(CheckSize(info, layout));
  if (layout.bits != 8 || (scheme != kLzw && scheme != kDeflate && scheme != kOldDeflate)) {
    info.properties.Remove(kPropPredictor);
  }
  info.properties.SetInt(kPropImageType, type->image_type);
  info.pixel_type = type->pixel_type;
  info.colors_used = type->colors;

  if (layout.bits < 8 && layout.photometric != kPalette) {
    for (uint32_t i = 0; i < type->colors; ++i) {
      const uint32_t level = i * 255 / (type->colors - 1);
      info.palette[i] =
          PaletteEntry::Gray(layout.photometric == kWhiteIsZero ? 255 - level : level);
    }
    page->requests.push_back(SaveConvertRequest::UseGivenPalette());
  }
  if (layout.photometric == kRgb && scheme != kJpeg) {
    page->requests.push_back({SaveConvertRequest::Kind::kSwapRedBlue});
  }
  if (type->image_type <= Type::kIndexed8 && info.properties.IsOn(kPropDither)) {
    page->requests.push_back(SaveConvertRequest::Dither(true));
  }
  return kOk;
}

ErrCode Tiff_WritePage(CStream& stream, ByteOrder order, CodecWritePage& page, CProgress& progress,
                       uint32_t* directory_offset) {
  const CPropSet& options = page.info.properties;
  const WrittenType* type = FindType(options);
  if (!type || type->pixel_type != page.info.pixel_type) return kErrTiffArgument;
  const TiffLayout layout = ChooseLayout(page.info, *type);
  CTiffDirectoryBuilder directory(order);
  DescribeLayout(layout, directory);
  DescribeOptions(options, directory);

  const CoderRowSource source = [&](MutableByteSpan row) {
    return progress.Step() ? page.next_row(row) : kErrTiffCancelled;
  };
  CStripWriter strips(stream);
  if (layout.IsJpeg()) {
    RETURN_IF_FAILED(EncodeJpeg(layout, options, source, directory, strips));
  } else {
    RETURN_IF_FAILED(EncodeRows(layout, page, source, directory,
                                [&](ByteSpan strip) { return strips.Append(strip); }));
  }
  if (layout.photometric == kPalette) {
    DescribePalette(std::span(page.info.palette).first(type->colors), directory);
  }

  directory.Set(TiffTag::kStripOffsets, TiffType::kLong, strips.Offsets());
  directory.Set(TiffTag::kStripByteCounts, TiffType::kLong, strips.Counts());
  const uint64_t end = stream.GetSize();
  const uint64_t tail_start = RoundUpTo(end, 2);
  uint64_t offset = 0;
  const Bytes tail = directory.Build(tail_start, &offset);
  if (tail_start + tail.size() > UINT32_MAX) return FailPastFourGiB();
  *directory_offset = static_cast<uint32_t>(offset);
  RETURN_IF_FAILED(stream.SeekTo(end));
  RETURN_IF_FAILED(Strm_WriteFill(stream, 0, tail_start - end));
  return stream.Write(tail).Code();
}
