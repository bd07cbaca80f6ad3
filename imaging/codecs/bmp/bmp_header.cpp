#include "imaging/codecs/bmp/bmp_header.h"

#include <algorithm>

#include "base/byte_writer.h"
#include "base/filters/damage.h"
#include "imaging/codecs/support/page_checks.h"
#include "imaging/codecs/support/stream_reader.h"

namespace {

constexpr std::string_view kSignature = "BM";
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kPixelOffsetField = 10;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kAlphaMaskHeaderSize = 56;
constexpr uint32_t kOs2HeaderSize = 64;
constexpr uint32_t kV4HeaderSize = 108;
constexpr uint32_t kV5HeaderSize = 124;
constexpr uint32_t kAlphaBitFields = 6;

// At most `size` bytes.
Bytes ReadStart(CStream& stream, size_t size) {
  Bytes start(size);
  start.resize(CStreamReader(stream).ReadSome(start));
  return start;
}

// The second header of OS/2 may be cut anywhere; what is missing counts as zero.
ErrCode ReadInfo(CByteReader& file, uint32_t size, BmpHeader* header) {
  Bytes fields = ToBytes(file.Take(std::min(size, kInfoHeaderSize) - 4));
  fields.resize(kInfoHeaderSize);
  CByteReader info(fields, ByteOrder::kLittle);
  const bool core = size == kCoreHeaderSize;
  header->width = core ? info.U16() : info.U32();
  const int64_t height = core ? info.U16() : info.I32();
  header->height = static_cast<uint32_t>(std::abs(height));
  header->layout.top_down = height < 0;
  info.U16();  // planes
  header->layout.bits_per_pixel = info.U16();
  const uint32_t compression = info.U32();
  info.U32();  // size of the pixels
  header->pixels_per_metre_x = info.I32();
  header->pixels_per_metre_y = info.I32();
  header->colors_used = info.U32();

  const bool alpha_fields = compression == kAlphaBitFields;
  DibLayout& layout = header->layout;
  layout.compression = alpha_fields ? DibCompression::kBitFields : DibCompression{compression};
  if (layout.compression > DibCompression::kBitFields ||
      (layout.compression == DibCompression::kBitFields && size == kOs2HeaderSize)) {
    return Codec_BmpError(ErrCommon::kUnsupportedCompression);
  }
  if (layout.compression == DibCompression::kBitFields) {
    layout.masks = {file.U32(), file.U32(), file.U32()};
    if (alpha_fields || size >= kAlphaMaskHeaderSize) layout.masks.alpha = file.U32();
  }
  file.Seek(std::max<size_t>(file.Position(), kFileHeaderSize + size));
  return file.Ok() ? kOk : Codec_BmpError(ErrCommon::kFileCorrupted);
}

void ReadPalette(CByteReader& file, uint32_t entry_size, BmpHeader* header) {
  const uint32_t bits = header->layout.bits_per_pixel;
  const uint32_t most = bits <= 8 ? 1u << bits : 0;
  uint64_t count = header->colors_used == 0 ? most : std::min(header->colors_used, most);
  if (header->pixel_offset >= file.Position()) {
    count = std::min<uint64_t>(count, (header->pixel_offset - file.Position()) / entry_size);
  }
  header->colors_used = static_cast<uint32_t>(count);
  for (PaletteEntry& entry : std::span(header->palette).first(count)) {
    entry = {file.U8(), file.U8(), file.U8()};
    file.Skip(entry_size - 3);
  }
  header->pixel_offset = std::max(header->pixel_offset, static_cast<uint32_t>(file.Position()));
  if (count == 0 && most != 0) {
    header->palette = Codec_GrayPalette(bits);
    header->colors_used = most;
  }
}

}  // namespace

bool Codec_HasBmpHeader(CStream& stream) {
  const Bytes start = ReadStart(stream, kFileHeaderSize + 4);
  CByteReader file(start, ByteOrder::kLittle);
  file.Seek(kFileHeaderSize);
  const uint32_t size = file.U32();
  return AsText(start).starts_with(kSignature) && size >= kCoreHeaderSize && size <= kV5HeaderSize;
}

ErrCode BmpHeader::Read(CStream& stream) {
  if (!Codec_HasBmpHeader(stream)) return Codec_BmpError(ErrCommon::kUnsupportedFileFormat);
  const Bytes start = ReadStart(stream, kFileHeaderSize + kV5HeaderSize + sizeof(Palette));
  CByteReader file(start, ByteOrder::kLittle);
  file.Seek(kPixelOffsetField);
  pixel_offset = file.U32();
  const uint32_t size = file.U32();
  RETURN_IF_FAILED(ReadInfo(file, size, this));
  ReadPalette(file, size == kCoreHeaderSize ? 3 : 4, this);
  const bool sound = file.Ok() && layout.bits_per_pixel != 0 && layout.bits_per_pixel <= 32;
  if (!sound) return Codec_BmpError(ErrCommon::kFileCorrupted);
  // A file that ends before its pixels is refused as every decoder refuses one of which nothing
  // could be read.
  if (pixel_offset >= stream.GetSize()) return DamageReport{.expected = height}.Outcome();
  if (!Img_IsSizeAllowed(width, height)) {
    return Err_FailWith(Codec_BmpError(ErrCommon::kTooLarge), Codec_ClaimedSizeText(width, height));
  }
  constexpr int64_t kMostPixelsPerByte = 128;  // in runs
  const ErrCode fits = Codec_CheckPageSize(width, height, stream.GetSize() * kMostPixelsPerByte);
  return Err_Failed(fits) ? Codec_BmpError(ErrCommon::kFileCorrupted) : kOk;
}

Bytes BmpHeader::Serialize(uint32_t pixel_bytes) const {
  Bytes bytes;
  CByteWriter out(&bytes, ByteOrder::kLittle);
  out.Text(kSignature);
  out.Zeros(kFileHeaderSize - kSignature.size());
  out.U32(layout.masks.alpha ? kV4HeaderSize : kInfoHeaderSize);
  out.U32(width);
  out.U32(height);
  out.U16(1);  // planes
  out.U16(static_cast<uint16_t>(layout.bits_per_pixel));
  out.U32(static_cast<uint32_t>(layout.compression));
  out.U32(pixel_bytes);
  out.U32(static_cast<uint32_t>(pixels_per_metre_x));
  out.U32(static_cast<uint32_t>(pixels_per_metre_y));
  out.U32(colors_used);
  out.U32(0);  // all colours are important
  if (layout.compression == DibCompression::kBitFields) {
    for (const uint32_t mask : {layout.masks.red, layout.masks.green, layout.masks.blue})
      out.U32(mask);
  }
  if (layout.masks.alpha) {
    out.U32(layout.masks.alpha);
    out.U32(FourCC("sRGB"));
    out.Zeros(kFileHeaderSize + kV4HeaderSize - out.Size());
  }
  for (const PaletteEntry entry : std::span(palette).first(colors_used)) {
    for (const uint8_t level : {entry.blue, entry.green, entry.red, uint8_t{0}}) out.U8(level);
  }
  out.Patch(kSignature.size(), out.Size() + pixel_bytes, 4);
  out.Patch(kPixelOffsetField, out.Size(), 4);
  return bytes;
}
