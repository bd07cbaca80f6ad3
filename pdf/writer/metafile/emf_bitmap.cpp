#include "pdf/writer/metafile/emf_bitmap.h"

#include <algorithm>
#include <cmath>

#include "base/byte_writer.h"
#include "imaging/core/dib_rows.h"
#include "imaging/core/iqv_page.h"

namespace {

constexpr size_t kInfoHeaderSize = 40;
// Run lengths let a few bytes ask for any size.
constexpr int64_t kMostCodedPixels = 1 << 25;
constexpr PaletteEntry kBlack = PaletteEntry::Gray(0);
constexpr PaletteEntry kWhite = PaletteEntry::Gray(255);

struct DibHeader {
  uint32_t size;
  int32_t width;
  int32_t height;
  uint16_t planes;
  uint16_t bit_count;
  DibCompression compression;
  ByteSpan image_size_and_resolution;
  uint32_t colors_used;
};

DibHeader ReadDibHeader(ByteSpan info) {
  CByteReader reader(info, ByteOrder::kLittle);
  return {reader.U32(),    reader.I32(), reader.I32(),
          reader.U16(),    reader.U16(), static_cast<DibCompression>(reader.U32()),
          reader.Take(12), reader.U32()};
}

std::optional<ImgBitsFormat> FormatOf(const DibHeader& header) {
  using enum ImgBitsFormat;
  if (header.compression == DibCompression::kRle4 && header.bit_count == 4) return kRle4;
  if (header.compression == DibCompression::kRle8 && header.bit_count == 8) return kRle8;
  if (header.compression != DibCompression::kNone &&
      header.compression != DibCompression::kBitFields) {
    return std::nullopt;
  }
  constexpr std::pair<uint16_t, ImgBitsFormat> kFormats[] = {
      {1, k1Bit}, {4, k4Bit}, {8, k8Bit}, {16, k16Bit}, {24, k24Bit}, {32, k32Bit}};
  for (const auto& [bit_count, format] : kFormats) {
    if (bit_count == header.bit_count) return format;
  }
  return std::nullopt;
}

std::vector<PaletteEntry> ReadColors(const EmfDib& dib, const DibHeader& header,
                                     std::span<const PaletteEntry> palette) {
  if (header.bit_count > 8) return {};
  const uint32_t most = 1u << header.bit_count;
  const uint32_t count = header.colors_used != 0 ? std::min(header.colors_used, most) : most;
  CByteReader reader(dib.info, ByteOrder::kLittle);
  reader.Seek(header.size);
  std::vector<PaletteEntry> colors;
  while (colors.size() < count && !reader.AtEnd()) {
    if (!dib.has_palette_indexes) {
      colors.push_back({reader.U8(), reader.U8(), reader.U8()});
      reader.Skip(1);
    } else if (const uint16_t index = reader.U16(); !palette.empty()) {
      colors.push_back(palette[index % palette.size()]);
    }
  }
  return colors;
}

bool Is565(const EmfDib& dib, const DibHeader& header) {
  return header.bit_count == 16 && header.compression == DibCompression::kBitFields &&
         CByteReader(dib.info, ByteOrder::kLittle).Slice(kInfoHeaderSize, 4).U32() ==
             kDibMasks565.red;
}

Bytes To555(ByteSpan bits) {
  Bytes result;
  CByteWriter writer(&result, ByteOrder::kLittle);
  for (CByteReader reader(bits, ByteOrder::kLittle); !reader.AtEnd();) {
    const uint16_t pixel = reader.U16();
    writer.U16((pixel >> 1 & (kDibMasks555.red | kDibMasks555.green)) |
               (pixel & kDibMasks555.blue));
  }
  return result;
}

PdfwRect RectAt(PdfwPoint corner, PdfwPoint size) {
  return {corner.x, corner.y, corner.x + size.x, corner.y + size.y};
}

EmfRop3 Rop3Of(uint32_t operation) { return static_cast<EmfRop3>(operation >> 16 & 0xFF); }

void ReadDeviceBlit(EmfType type, CByteReader& fields, EmfBlit* blit) {
  const PdfwPoint corner = Emf_ReadPoint(fields);
  const PdfwPoint size = Emf_ReadPoint(fields);
  const uint32_t operation = fields.U32();
  const PdfwPoint source = Emf_ReadPoint(fields);
  const CPdfWriterMatrix transform = Emf_ReadTransform(fields);
  fields.U32();  // the background colour
  const bool has_palette_indexes = fields.U32() != 0;
  blit->dib = EmfDib::Read(fields);
  blit->dib.has_palette_indexes = has_palette_indexes;
  blit->target = RectAt(corner, size);

  const bool stretches = type == EmfType::kStretchBlt || type == EmfType::kTransparentBlt;
  blit->source = RectAt({source.x + std::trunc(transform.e), source.y + std::trunc(transform.f)},
                        stretches ? Emf_ReadPoint(fields) : size);
  if (type == EmfType::kTransparentBlt) {
    blit->transparent_color = operation & kImgWhite;
  } else {
    blit->operation = Rop3Of(operation);
  }
  if (type != EmfType::kMaskBlt) return;
  blit->masked_operation = Rop3Of(operation >> 8);
  blit->mask_origin = Emf_ReadPoint(fields);
  fields.U32();  // the usage of the mask's colours, which do not count
  blit->mask = EmfDib::Read(fields);
}

// These records count rows from the bottom.
void ReadDibBlit(EmfType type, CByteReader& fields, EmfBlit* blit) {
  const PdfwPoint corner = Emf_ReadPoint(fields);
  PdfwPoint source = Emf_ReadPoint(fields);
  const PdfwPoint size = Emf_ReadPoint(fields);
  blit->dib = EmfDib::Read(fields);
  blit->dib.has_palette_indexes = fields.U32() != 0;
  if (type == EmfType::kStretchDiBits) {
    blit->operation = Rop3Of(fields.U32());
    blit->target = RectAt(corner, Emf_ReadPoint(fields));
    const int32_t height = ReadDibHeader(blit->dib.info).height;
    if (height > 0) source.y = height - source.y - size.y;
  } else {
    const double first_row = fields.U32();
    blit->dib.rows = fields.U32();
    blit->target = RectAt(corner, size);
    source.y = first_row + *blit->dib.rows - source.y - size.y;
  }
  blit->source = RectAt(source, size);
}

// Cuts one axis of the source to the bitmap, and the target with it.
bool CutAxis(double from, double to, int32_t limit, int32_t* start, int32_t* end,
             double* target_from, double* target_to) {
  if (!std::isnormal(to - from)) return false;
  *start = static_cast<int32_t>(std::clamp<double>(std::min(from, to), 0, limit));
  *end = static_cast<int32_t>(std::clamp<double>(std::max(from, to), 0, limit));
  const double scale = (*target_to - *target_from) / (to - from);
  *target_to = *target_from + (*end - from) * scale;
  *target_from += (*start - from) * scale;
  return *start < *end;
}

// Null when nothing is left.
ImagePagePtr Cut(ImagePagePtr page, const PdfwRect& source, PdfwRect* target) {
  int32_t width = 0;
  int32_t height = 0;
  ImgRect area;
  if (Err_Failed(IQV_GetPageSize(page.get(), &width, &height)) ||
      !CutAxis(source.left, source.right, width, &area.left, &area.right, &target->left,
               &target->right) ||
      !CutAxis(source.top, source.bottom, height, &area.top, &area.bottom, &target->top,
               &target->bottom)) {
    return nullptr;
  }
  if (area != ImgRect{0, 0, width, height} && Err_Failed(IQV_CropPage(page.get(), area)))
    return nullptr;
  return page;
}

// Gives the mask of a MaskBlt, unless the source is copied on both sides of it.
ImagePagePtr DecodeBlitMask(const EmfBlit& blit) {
  const bool shows_ones = Emf_UsesSource(blit.operation);
  if (shows_ones == Emf_UsesSource(blit.masked_operation)) return nullptr;
  PdfwRect target = blit.target;
  ImagePagePtr mask = Cut(blit.mask.Decode({}),
                          RectAt(blit.mask_origin, {target.Width(), -target.Height()}), &target);
  const PaletteEntry colors[] = {shows_ones ? kWhite : kBlack, shows_ones ? kBlack : kWhite};
  IQV_SetPalette(mask.get(), colors);
  return mask;
}

}  // namespace

EmfDib EmfDib::Read(CByteReader& fields) {
  const auto read_range = [&fields] {
    const uint32_t offset = fields.U32();
    return fields.Slice(offset, fields.U32()).Data();
  };
  return {read_range(), read_range()};
}

ImagePagePtr EmfDib::Decode(std::span<const PaletteEntry> palette) const {
  const DibHeader header = ReadDibHeader(info);
  const std::optional<ImgBitsFormat> format = FormatOf(header);
  const int64_t height = rows ? *rows : std::abs(int64_t{header.height});
  if (!format || header.size < kInfoHeaderSize || header.width <= 0 || height == 0) return nullptr;
  const bool coded = format == ImgBitsFormat::kRle4 || format == ImgBitsFormat::kRle8;
  const int64_t most_rows =
      coded ? kMostCodedPixels / header.width
            : std::ssize(bits) / Codec_DibStride(header.width, header.bit_count);
  if (height > most_rows) return nullptr;

  const std::vector<PaletteEntry> colors = ReadColors(*this, header, palette);
  const Bytes converted = Is565(*this, header) ? To555(bits) : Bytes();
  ImagePagePtr page;
  IQV_CreatePageFromBits({.width = header.width,
                          .height = static_cast<int32_t>(height),
                          .format = *format,
                          .data = converted.empty() ? bits : ByteSpan(converted),
                          .top_down = header.height < 0,
                          .palette = colors},
                         &page);
  return page;
}

std::optional<EmfBlit> Emf_ReadBlit(const EmfRecord& record) {
  CByteReader fields = record.Fields();
  fields.Skip(kEmfBoundsSize);
  EmfBlit blit;
  switch (record.type) {
    case EmfType::kBitBlt:
    case EmfType::kStretchBlt:
    case EmfType::kMaskBlt:
    case EmfType::kTransparentBlt:
      ReadDeviceBlit(record.type, fields, &blit);
      break;
    case EmfType::kSetDiBitsToDevice:
    case EmfType::kStretchDiBits:
      ReadDibBlit(record.type, fields, &blit);
      break;
    default:
      return std::nullopt;
  }
  return fields.Ok() ? std::optional(blit) : std::nullopt;
}

std::optional<EmfPicture> Emf_DecodePicture(const EmfBlit& blit, const EmfBlit* and_mask,
                                            std::span<const PaletteEntry> palette) {
  EmfPicture picture{blit.target, blit.operation, blit.transparent_color};
  picture.pixels = Cut(blit.dib.Decode(palette), blit.source, &picture.target);
  if (!picture.pixels) return std::nullopt;
  if (and_mask) {
    PdfwRect target = and_mask->target;
    picture.mask = Cut(and_mask->dib.Decode(palette), and_mask->source, &target);
  } else if (!blit.mask.info.empty()) {
    picture.mask = DecodeBlitMask(blit);
  }
  return picture;
}
