#include "imaging/codecs/pcx/pcx_image.h"

#include "base/byte_writer.h"
#include "imaging/codecs/support/page_checks.h"
#include "imaging/codecs/support/rgb_palette.h"
#include "imaging/codecs/support/row_loops.h"

namespace {

constexpr uint8_t kManufacturer = 10;
constexpr uint8_t kWrittenVersion = 5;
constexpr uint8_t kRunMark = 0xC0;
constexpr size_t kLongestRun = 0x3F;
constexpr uint8_t kPaletteMark = 12;
constexpr uint8_t kSixBitPaletteMark = 10;
constexpr size_t kLongPaletteBytes = 768;
constexpr uint32_t kTrueColorDepth = 24;
// Readers keep the bytes of all planes of a row in 16 bits.
constexpr uint32_t kMostRowBytes = 0xFFFF;
constexpr uint32_t kMostRows = 0x10000;
constexpr std::string_view kTooLargeText = "the %u x %u pixels that a PCX file of %u bits holds";

struct PcxLayout {
  uint8_t bits;
  uint8_t planes;
  CodecImageType image_type;
  PagePixelType pixel_type;
  uint32_t colors;
  bool written;
};

constexpr PcxLayout kLayouts[] = {
    {1, 1, CodecImageType::kBlackWhite, PagePixelType::kIndexed1, 2, true},
    {2, 1, CodecImageType::kIndexed2, PagePixelType::kIndexed8, 4, false},
    {1, 3, CodecImageType::kIndexed3, PagePixelType::kIndexed8, 8, false},
    {1, 4, CodecImageType::kIndexed4, PagePixelType::kIndexed8, 16, true},
    {4, 1, CodecImageType::kIndexed4, PagePixelType::kIndexed8, 16, false},
    {8, 1, CodecImageType::kIndexed8, PagePixelType::kIndexed8, 256, true},
    {8, 3, CodecImageType::kRgb8, PagePixelType::kRgb24, 0, true},
};

const PcxLayout* FindLayout(const PcxHeader& header) {
  for (const PcxLayout& layout : kLayouts) {
    if (layout.bits == header.bits && layout.planes == header.planes) return &layout;
  }
  return nullptr;
}

const PcxLayout* FindWrittenLayout(const CPropSet& options) {
  const auto type = options.GetInt<CodecImageType>(kPropImageType);
  for (const PcxLayout& layout : kLayouts) {
    if (layout.written && layout.image_type == type) return &layout;
  }
  return nullptr;
}

// A run may go on from one line into the next.
class CRunReader {
 public:
  explicit CRunReader(CStreamReader& reader) : reader_(reader) {}

  bool Read(MutableByteSpan line) {
    for (uint8_t& byte : line) {
      while (count_ == 0) {
        value_ = reader_.Get();
        count_ = 1;
        if (value_ >= kRunMark) {
          count_ = value_ - kRunMark;
          value_ = reader_.Get();
        }
        if (value_ == CStreamReader::kEnd) return false;
      }
      byte = static_cast<uint8_t>(value_);
      --count_;
    }
    return true;
  }

 private:
  CStreamReader& reader_;
  int value_ = 0;
  int count_ = 0;
};

void AppendRuns(ByteSpan bytes, Bytes* out) {
  for (size_t start = 0, count; start < bytes.size(); start += count) {
    const size_t most = std::min(kLongestRun, bytes.size() - start);
    for (count = 1; count < most && bytes[start + count] == bytes[start];) ++count;
    if (count > 1 || bytes[start] >= kRunMark)
      out->push_back(static_cast<uint8_t>(kRunMark | count));
    out->push_back(bytes[start]);
  }
}

void MergePlane(const PcxHeader& header, uint32_t plane, ByteSpan line, MutableByteSpan row) {
  const size_t pixels = std::min<size_t>(header.width, line.size() * 8 / header.bits);
  if (header.Depth() == 1 || header.Depth() == 8) {
    std::copy_n(line.begin(), std::min(line.size(), row.size()), row.begin());
  } else if (header.Depth() == kTrueColorDepth) {
    for (size_t x = 0; x < pixels; ++x) row[3 * x + 2 - plane] = line[x];
  } else {
    for (size_t x = 0; x < pixels; ++x) row[x] |= Codec_GetPacked(line, x, header.bits) << plane;
  }
}

// The line is all zeros on entry.
void SplitPlane(const PcxHeader& header, uint32_t plane, ByteSpan row, MutableByteSpan line) {
  if (header.planes == 1) {
    std::copy(row.begin(), row.end(), line.begin());
  } else if (header.Depth() == kTrueColorDepth) {
    for (size_t x = 0; x < header.width; ++x) line[x] = row[3 * x + 2 - plane];
  } else {
    for (size_t x = 0; x < header.width; ++x) Codec_PutPacked(line, x, 1, row[x] >> plane & 1);
  }
}

PcxHeader MakeHeader(const CodecPageInfo& info, const PcxLayout& layout) {
  return {
      .version = kWrittenVersion,
      .bits = layout.bits,
      .planes = layout.planes,
      .width = info.width,
      .height = info.height,
      .dpi_x = ClampCast<uint16_t>(info.properties.GetInt(kPropDpiX).value_or(0)),
      .dpi_y = ClampCast<uint16_t>(info.properties.GetInt(kPropDpiY).value_or(0)),
      .line_bytes = static_cast<uint16_t>((info.width * layout.bits + 7) / 8),
  };
}

}  // namespace

std::optional<PcxHeader> PcxHeader::Read(CStream& stream, uint64_t offset) {
  uint8_t bytes[kPcxHeaderSize];
  CStreamReader reader(stream, offset);
  if (!reader.Read(bytes) || reader.Remaining() == 0) return std::nullopt;
  CByteReader in(bytes, ByteOrder::kLittle);
  if (in.U8() != kManufacturer) return std::nullopt;
  PcxHeader header;
  header.version = in.U8();
  const uint8_t encoding = in.U8();
  header.run_length = encoding != 0;
  header.bits = in.U8();
  header.left = in.U16();
  header.top = in.U16();
  const uint16_t right = in.U16();
  const uint16_t bottom = in.U16();
  header.dpi_x = in.U16();
  header.dpi_y = in.U16();
  Codec_ReadRgbPalette(in.Take(3 * kPaletteSize), header.palette);
  in.Skip(1);
  header.planes = in.U8();
  header.line_bytes = in.U16();
  if (encoding > 1 || right < header.left || bottom < header.top || !FindLayout(header)) {
    return std::nullopt;
  }
  header.width = right - header.left + 1u;
  header.height = bottom - header.top + 1u;
  return header;
}

void PcxHeader::AppendTo(Bytes* out) const {
  const size_t start = out->size();
  out->insert(out->end(), {kManufacturer, version, run_length, bits});
  CByteWriter writer(out, ByteOrder::kLittle);
  for (const uint32_t field : std::initializer_list<uint32_t>{left, top, left + width - 1,
                                                              top + height - 1, dpi_x, dpi_y}) {
    writer.U16(static_cast<uint16_t>(field));
  }
  Codec_AppendRgbPalette(palette, out);
  writer.Zeros(1);
  writer.U8(planes);
  writer.U16(line_bytes);
  out->resize(start + kPcxHeaderSize);
}

ErrCode CPcxImage::GetPageInfo(CStream& stream, uint32_t format, CodecPageInfo* page) const {
  const auto header = PcxHeader::Read(stream, start_);
  if (!header || header->line_bytes == 0) return kErrFormatCorrupted;
  RETURN_IF_FAILED(
      Codec_CheckPageSize(header->width, header->height, (end_ - start_) * kLongestRun * 8));
  const PcxLayout& layout = *FindLayout(*header);
  page->width = header->width;
  page->height = header->height;
  page->pixel_type = layout.pixel_type;
  page->colors_used = layout.colors;
  std::copy(header->palette.begin(), header->palette.end(), page->palette.begin());
  if (header->Depth() == 1) page->SetTwoColors(kPaletteBlack, kPaletteWhite);

  CPropSet& properties = page->properties;
  properties.SetInt(kPropOriginX, header->left);
  properties.SetInt(kPropOriginY, header->top);
  properties.SetInt(kPropVersion, header->version);
  if (header->dpi_x) properties.SetInt(kPropDpiX, header->dpi_x);
  if (header->dpi_y) properties.SetInt(kPropDpiY, header->dpi_y);
  properties.SetInt(kPropCompression, CodecCompression::kRunLength);
  properties.SetInt(kPropFormat, format);
  properties.SetInt(kPropBitsPerPixel, header->Depth());
  properties.SetInt(kPropImageType, layout.image_type);
  return kOk;
}

ErrCode CPcxImage::ReadImage(CStream& stream, CodecPageInfo* page, CProgress& progress) const {
  const auto header = PcxHeader::Read(stream, start_);
  if (!header || header->width != page->width || header->height != page->height) {
    return kErrFormatCorrupted;
  }
  CStreamReader reader(stream, start_ + kPcxHeaderSize, end_);
  CRunReader runs(reader);
  Bytes line(header->line_bytes);
  const ErrCode result = Codec_ReadEachRow(page, false, progress, [&](uint32_t y) {
    for (uint32_t plane = 0; plane < header->planes; ++plane) {
      if (!(header->run_length ? runs.Read(line) : reader.Read(line))) {
        return reader.FailureOr(kWarnFormatCorrupted);
      }
      MergePlane(*header, plane, line, page->rows->Row(y));
    }
    return kOk;
  });
  return result == kOk && header->Depth() == 8 ? ReadLongPalette(reader, &page->palette) : result;
}

// The 256 colours follow the rows, or else end the image.
ErrCode CPcxImage::ReadLongPalette(CStreamReader& reader, Palette* palette) const {
  const auto is_mark = [](int byte) { return byte == kPaletteMark || byte == kSixBitPaletteMark; };
  int mark = reader.Get();
  // Rows that end the file leave the colours out altogether.
  if (mark == CStreamReader::kEnd) return reader.FailureOr(kWarnFormatCorrupted);
  if (!is_mark(mark) && end_ - start_ > kPcxHeaderSize + 1 + kLongPaletteBytes) {
    reader.Seek(end_ - 1 - kLongPaletteBytes);
    mark = reader.Get();
  }
  if (!is_mark(mark)) return reader.FailureOr(kOk);
  Bytes table(kLongPaletteBytes);
  table.resize(reader.ReadSome(table));
  if (mark == kSixBitPaletteMark) {
    for (uint8_t& level : table) level = static_cast<uint8_t>(level << 2 | level >> 4);
  }
  Codec_ReadRgbPalette(table, *palette);
  return reader.FailureOr(table.size() < kLongPaletteBytes ? kWarnFormatCorrupted : kOk);
}

ErrCode CPcxImage::PrepareWrite(CodecWritePage* page) {
  CodecPageInfo& info = page->info;
  const PcxLayout* layout = FindWrittenLayout(info.properties);
  if (!layout) return kErrFormatOption;
  const bool true_color = layout->pixel_type == PagePixelType::kRgb24;
  const uint32_t most_width = kMostRowBytes / (true_color ? 3 : 1);
  if (info.width > most_width || info.height > kMostRows) {
    return Codec_TooLarge(
        info.width, info.height,
        Str_FormatA(kTooLargeText, most_width, kMostRows, uint32_t{layout->bits} * layout->planes));
  }
  if (layout->image_type == CodecImageType::kBlackWhite) {
    return Codec_PrepareBlackWhite(page, kPaletteBlack, kPaletteWhite);
  }
  info.pixel_type = layout->pixel_type;
  info.colors_used = layout->colors;
  if (!true_color) {
    page->requests.push_back(SaveConvertRequest::Dither(info.properties.IsOn(kPropDither)));
    page->requests.push_back(SaveConvertRequest::BuildPalette());
  }
  return kOk;
}

ErrCode CPcxImage::WriteImage(CStream& stream, CodecWritePage& page, CProgress& progress) {
  const PcxLayout* layout = FindWrittenLayout(page.info.properties);
  if (!layout) return kErrFormatOption;
  PcxHeader header = MakeHeader(page.info, *layout);
  Bytes lines;
  return Codec_WriteRows(stream, page, progress, [&](uint32_t y, ByteSpan row, Bytes* out) {
    if (y == 0) {
      std::copy_n(page.info.palette.begin(), header.palette.size(), header.palette.begin());
      header.AppendTo(out);
    }
    lines.assign(size_t{header.line_bytes} * header.planes, 0);
    for (uint32_t plane = 0; plane < header.planes; ++plane) {
      SplitPlane(header, plane, row, MutableByteSpan(lines).subspan(plane * header.line_bytes));
    }
    AppendRuns(lines, out);
    if (y + 1 == header.height && header.Depth() == 8) {
      out->push_back(kPaletteMark);
      Codec_AppendRgbPalette(page.info.palette, out);
    }
  });
}
