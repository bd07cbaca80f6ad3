#include "imaging/coders/jpx/jpx_layout.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "imaging/coders/picture_limits.h"

namespace {

constexpr std::string_view kJp2Signature("\0\0\0\x0CjP  \r\n\x87\n", kJpxProbeSize);
constexpr std::string_view kCodeStreamStart = "\xFF\x4F\xFF\x51";  // SOC, SIZ
constexpr uint32_t kMaxComponents = 64;
constexpr uint8_t kDepthMask = 0x7F;  // the precision less one; the highest bit means signed

enum class EnumeratedSpace : uint32_t {
  kNone = 0,
  kCmyk = 12,
  kLab = 14,
  kSrgb = 16,
  kGray = 17,
  kSycc = 18,
  kEsycc = 24,
};

struct Channels {
  uint32_t count = 0;
  uint32_t first_precision = 0;
  bool chroma_subsampled = false;
  EnumeratedSpace space = EnumeratedSpace::kNone;
};

// The content of the first box of this type. A box that overruns the data ends with it.
std::optional<ByteSpan> FindBox(ByteSpan boxes, uint32_t wanted) {
  constexpr uint64_t kToEnd = 0;
  constexpr uint64_t kExtendedLength = 1;
  for (CByteReader reader(boxes); !reader.AtEnd();) {
    const size_t start = reader.Position();
    uint64_t length = reader.U32();
    const uint32_t type = reader.U32();
    if (length == kExtendedLength) length = reader.U64();
    if (length == kToEnd || length > boxes.size() - start) length = boxes.size() - start;
    const size_t header_size = reader.Position() - start;
    if (!reader.Ok() || length < header_size) break;
    const ByteSpan content = reader.Take(length - header_size);
    if (type == wanted) return content;
  }
  return std::nullopt;
}

ErrCode ReadSiz(ByteSpan code_stream, JpxHeader* header, Channels* channels) {
  if (!AsText(code_stream).starts_with(kCodeStreamStart)) return kErrCodecsInvalid;
  CByteReader reader(code_stream);
  reader.Skip(kCodeStreamStart.size() + 4);
  const uint32_t right = reader.U32();
  const uint32_t bottom = reader.U32();
  const uint32_t left = reader.U32();
  const uint32_t top = reader.U32();
  const uint32_t tile_width = reader.U32();
  const uint32_t tile_height = reader.U32();
  reader.Skip(8);
  channels->count = reader.U16();
  const ByteSpan components = reader.Take(3 * channels->count);  // depth, x step, y step
  if (components.empty() || left >= right || top >= bottom || tile_width == 0 || tile_height == 0) {
    return kErrCodecsInvalid;
  }
  if (channels->count > kMaxComponents) return kErrCodecsUnsupported;
  header->width = right - left;
  header->height = bottom - top;
  channels->first_precision = (components[0] & kDepthMask) + 1;
  channels->chroma_subsampled =
      channels->count >= 3 && (components[4] > components[1] || components[5] > components[2]);

  // The library sets up every tile before it reads one, so tiles need data to back them.
  constexpr uint64_t kSpareTiles = 1024;
  const uint64_t tiles = uint64_t{DivideRoundingUp(header->width, tile_width)} *
                         DivideRoundingUp(header->height, tile_height);
  if (tiles > (code_stream.size() + kSpareTiles) / channels->count) return kErrCodecsInvalid;
  const uint64_t planes = DivideRoundingUp(channels->count, 4);
  return Img_IsSizeAllowed(header->width, header->height * planes) ? kOk : kErrCodecsTooLarge;
}

// Moves past the marker segments before `wanted` and `wanted` itself; false if the data ends
// first.
bool SkipSegmentsTo(CByteReader& reader, uint16_t wanted) {
  while (reader.Ok()) {
    if (reader.U16() == wanted) return reader.Ok();
    const uint16_t length = reader.U16();  // counts itself
    if (length < 2 || !reader.Skip(length - 2)) return false;
  }
  return false;
}

// Walks the main header, then the chain of tile-parts.
std::optional<size_t> FindTilePartToMend(ByteSpan code_stream) {
  constexpr uint16_t kStartOfTile = 0xFF90;
  constexpr uint16_t kStartOfData = 0xFF93;
  constexpr size_t kTileLengthOffset = 6;  // after the marker, its length and the tile's index
  CByteReader reader(code_stream);
  reader.Skip(kCodeStreamStart.size() / 2);
  if (!SkipSegmentsTo(reader, kStartOfTile)) return std::nullopt;
  for (size_t start = reader.Position() - 2;;) {
    reader.Seek(start + kTileLengthOffset);
    const uint32_t length = reader.U32();
    reader.Skip(2);  // the part's index and the count of parts
    if (!reader.Ok() || length == 0) return std::nullopt;
    const bool has_header = SkipSegmentsTo(reader, kStartOfData);
    if (length > code_stream.size() - start || (has_header && length < reader.Position() - start)) {
      return start + kTileLengthOffset;
    }
    start += length;
    reader.Seek(start);
    if (!has_header || reader.U16() != kStartOfTile) return std::nullopt;
  }
}

void ReadHeaderBoxes(ByteSpan boxes, Channels* channels) {
  constexpr uint8_t kEnumeratedMethod = 1;
  CByteReader colour(FindBox(boxes, FourCC("colr")).value_or(ByteSpan()));
  if (colour.U8() == kEnumeratedMethod && colour.Skip(2)) {
    channels->space = static_cast<EnumeratedSpace>(colour.U32());
  }
  if (CByteReader palette(FindBox(boxes, FourCC("pclr")).value_or(ByteSpan())); palette.Skip(2)) {
    channels->count = palette.U8();
    channels->first_precision = (palette.U8() & kDepthMask) + 1;
  }
}

std::optional<JpxColorModel> ChooseModel(const Channels& channels) {
  if (channels.count < 3) return JpxColorModel::kGray;
  switch (channels.space) {
    case EnumeratedSpace::kGray:
      return JpxColorModel::kGray;
    case EnumeratedSpace::kSycc:
    case EnumeratedSpace::kEsycc:
      return JpxColorModel::kYcc;
    case EnumeratedSpace::kCmyk:
      return channels.count > 3 ? std::optional(JpxColorModel::kCmyk) : std::nullopt;
    case EnumeratedSpace::kLab:
      return std::nullopt;
    case EnumeratedSpace::kNone:
      return channels.chroma_subsampled ? JpxColorModel::kYcc : JpxColorModel::kRgb;
    default:
      return JpxColorModel::kRgb;
  }
}

}  // namespace

std::optional<JpxFormat> Codec_JpxProbeFormat(ByteSpan start) {
  if (AsText(start).starts_with(kJp2Signature)) return JpxFormat::kJp2;
  if (AsText(start).starts_with(kCodeStreamStart)) return JpxFormat::kCodeStream;
  return std::nullopt;
}

ErrCode Codec_JpxReadLayout(ByteSpan data, JpxLayout* layout) {
  JpxHeader& header = layout->header;
  header.format = Codec_JpxProbeFormat(data).value_or(JpxFormat::kCodeStream);
  const bool has_boxes = header.format == JpxFormat::kJp2;
  const std::optional<ByteSpan> boxes = has_boxes ? FindBox(data, FourCC("jp2h")) : ByteSpan();
  const std::optional<ByteSpan> code_stream = has_boxes ? FindBox(data, FourCC("jp2c")) : data;
  if (!boxes || !code_stream) return kErrCodecsInvalid;

  Channels channels;
  RETURN_IF_FAILED(ReadSiz(*code_stream, &header, &channels));
  if (const std::optional<size_t> at = FindTilePartToMend(*code_stream)) {
    layout->tile_part_to_mend = static_cast<size_t>(code_stream->data() - data.data()) + *at;
  }
  ReadHeaderBoxes(*boxes, &channels);
  const std::optional<JpxColorModel> model = ChooseModel(channels);
  if (!model) return kErrCodecsColorSpace;
  layout->model = *model;
  header.components = *model == JpxColorModel::kGray ? 1 : 3;
  header.bits = header.components == 1 && channels.first_precision == 1 ? 1 : 8;
  return kOk;
}

ErrCode Codec_JpxReadHeader(ByteSpan data, JpxHeader* header) {
  JpxLayout layout;
  RETURN_IF_FAILED(Codec_JpxReadLayout(data, &layout));
  *header = layout.header;
  return kOk;
}
