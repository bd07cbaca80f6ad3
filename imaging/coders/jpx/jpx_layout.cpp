#include "imaging/coders/jpx/jpx_layout.h"

#include <algorithm>
#include <array>
#include <cmath>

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
  bool opacity = false;
  bool premultiplied = false;
  bool has_definitions = false;
  bool has_palette = false;
  uint32_t index_precision = 0;
};

// A stretch of the data.
struct Range {
  uint64_t start = 0;
  uint64_t size = 0;
};

// Big-endian fields of a stretch of the source, read as they are asked for.
class CSourceReader {
 public:
  CSourceReader(CJpxSource& source, Range range) : source_(source), range_(range) {}

  bool Ok() const { return ok_; }
  bool AtEnd() const { return position_ == range_.size; }
  uint64_t Position() const { return position_; }
  uint64_t Size() const { return range_.size; }

  bool Seek(uint64_t position) {
    if (position > range_.size) return Fail();
    position_ = position;
    return true;
  }
  bool Skip(uint64_t count) {
    return count <= range_.size - position_ ? Seek(position_ + count) : Fail();
  }
  bool Read(MutableByteSpan field) {
    if (field.size() > range_.size - position_ ||
        source_.Read(range_.start + position_, field) != field.size()) {
      return Fail();
    }
    position_ += field.size();
    return true;
  }
  // Empty where the stretch ends first.
  Bytes Take(uint64_t count) {
    Bytes field(count <= range_.size - position_ ? count : 0);
    return Read(field) ? field : Bytes();
  }
  uint64_t Unsigned(size_t width) {
    std::array<uint8_t, 8> field{};
    if (!Read(std::span(field).first(width))) return 0;
    uint64_t value = 0;
    for (size_t i = 0; i < width; ++i) value = value << 8 | field[i];
    return value;
  }
  uint8_t U8() { return static_cast<uint8_t>(Unsigned(1)); }
  uint16_t U16() { return static_cast<uint16_t>(Unsigned(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Unsigned(4)); }
  uint64_t U64() { return Unsigned(8); }

 private:
  bool Fail() {
    ok_ = false;
    return false;
  }

  CJpxSource& source_;
  Range range_;
  uint64_t position_ = 0;
  bool ok_ = true;
};

// The content of the first box of this type among those of `boxes`. A box that overruns them ends
// with them.
std::optional<Range> FindBox(CJpxSource& source, Range boxes, uint32_t wanted) {
  constexpr uint64_t kToEnd = 0;
  constexpr uint64_t kExtendedLength = 1;
  for (CSourceReader reader(source, boxes); !reader.AtEnd();) {
    const uint64_t start = reader.Position();
    uint64_t length = reader.U32();
    const uint32_t type = reader.U32();
    if (length == kExtendedLength) length = reader.U64();
    if (length == kToEnd || length > boxes.size - start) length = boxes.size - start;
    const uint64_t header_size = reader.Position() - start;
    if (!reader.Ok() || length < header_size) break;
    const Range content = {boxes.start + reader.Position(), length - header_size};
    reader.Skip(content.size);
    if (type == wanted) return content;
  }
  return std::nullopt;
}

ErrCode ReadSiz(CSourceReader reader, JpxHeader* header, Channels* channels) {
  const Bytes start = reader.Take(kCodeStreamStart.size());
  if (!AsText(start).starts_with(kCodeStreamStart)) return kErrCodecsInvalid;
  reader.Skip(4);
  const uint32_t right = reader.U32();
  const uint32_t bottom = reader.U32();
  const uint32_t left = reader.U32();
  const uint32_t top = reader.U32();
  const uint32_t tile_width = reader.U32();
  const uint32_t tile_height = reader.U32();
  reader.Skip(8);
  channels->count = reader.U16();
  const Bytes components = reader.Take(3 * channels->count);  // depth, x step, y step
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
  if (tiles > (reader.Size() + kSpareTiles) / channels->count) return kErrCodecsInvalid;
  const uint64_t planes = DivideRoundingUp(channels->count, 4);
  return Img_IsSizeAllowed(header->width, header->height * planes) ? kOk : kErrCodecsTooLarge;
}

// Moves past the marker segments before `wanted` and `wanted` itself; false if the data ends
// first.
bool SkipSegmentsTo(CSourceReader& reader, uint16_t wanted) {
  while (reader.Ok()) {
    if (reader.U16() == wanted) return reader.Ok();
    const uint16_t length = reader.U16();  // counts itself
    if (length < 2 || !reader.Skip(length - 2)) return false;
  }
  return false;
}

// Walks the main header, then the chain of tile-parts.
std::optional<uint64_t> WalkToTilePartToMend(CSourceReader reader) {
  constexpr uint16_t kStartOfTile = 0xFF90;
  constexpr uint16_t kStartOfData = 0xFF93;
  constexpr size_t kTileLengthOffset = 6;  // after the marker, its length and the tile's index
  reader.Skip(kCodeStreamStart.size() / 2);
  if (!SkipSegmentsTo(reader, kStartOfTile)) return std::nullopt;
  for (uint64_t start = reader.Position() - 2;;) {
    reader.Seek(start + kTileLengthOffset);
    const uint32_t length = reader.U32();
    reader.Skip(2);  // the part's index and the count of parts
    if (!reader.Ok() || length == 0) return std::nullopt;
    const bool has_header = SkipSegmentsTo(reader, kStartOfData);
    if (length > reader.Size() - start || (has_header && length < reader.Position() - start)) {
      return start + kTileLengthOffset;
    }
    start += length;
    reader.Seek(start);
    // The library finds the next tile-part by this length too, even behind a header that does not
    // read as one here.
    if (reader.U16() != kStartOfTile) return std::nullopt;
  }
}

// The first tile-part that claims more than the data holds, or less than its header, found by its
// marker alone, as the library finds markers behind segments that do not read as such. Coded data
// holds no byte 0xFF followed by one above 0x8F, so the marker and its fixed length show only a
// tile-part's start.
std::optional<uint64_t> ScanForTilePartToMend(CSourceReader reader) {
  constexpr uint64_t kPiece = 1 << 16;
  constexpr size_t kSegment = 10;  // the marker, its length, the tile's index and the part's length
  constexpr uint8_t kStart[] = {0xFF, 0x90, 0x00, 0x0A};
  for (uint64_t at = 0; at < reader.Size(); at += kPiece) {
    reader.Seek(at);
    const Bytes piece = reader.Take(std::min(kPiece + kSegment, reader.Size() - at));
    for (size_t i = 0; i + kSegment <= piece.size() && i < kPiece; ++i) {
      if (!std::equal(std::begin(kStart), std::end(kStart), piece.begin() + i)) continue;
      const uint32_t length = CByteReader(ByteSpan(piece).subspan(i + 6, 4)).U32();
      if (length > reader.Size() - (at + i)) return at + i + 6;
      // Nor may it end before its header does, with the start of its data.
      constexpr uint8_t kData[] = {0xFF, 0x93};
      const auto data = std::search(piece.begin() + i + kSegment, piece.end(), std::begin(kData),
                                    std::end(kData));
      if (length != 0 && data != piece.end() && length < data + 2 - (piece.begin() + i)) {
        return at + i + 6;
      }
    }
  }
  return std::nullopt;
}

std::optional<uint64_t> FindTilePartToMend(const CSourceReader& reader) {
  if (const std::optional<uint64_t> at = WalkToTilePartToMend(reader)) return at;
  return ScanForTilePartToMend(reader);
}

void ReadHeaderBoxes(CJpxSource& source, Range boxes, Channels* channels) {
  constexpr uint8_t kEnumeratedMethod = 1;
  CSourceReader colour(source, FindBox(source, boxes, FourCC("colr")).value_or(Range()));
  if (colour.U8() == kEnumeratedMethod && colour.Skip(2)) {
    channels->space = static_cast<EnumeratedSpace>(colour.U32());
  }
  CSourceReader palette(source, FindBox(source, boxes, FourCC("pclr")).value_or(Range()));
  if (palette.Skip(2)) {
    channels->has_palette = true;
    channels->index_precision = channels->first_precision;
    channels->count = palette.U8();
    channels->first_precision = (palette.U8() & kDepthMask) + 1;
  }
  // Each channel's index, its type and the colour it belongs to.
  constexpr uint16_t kOpacity = 1;
  constexpr uint16_t kPremultipliedOpacity = 2;
  const std::optional<Range> definitions_box = FindBox(source, boxes, FourCC("cdef"));
  channels->has_definitions = definitions_box.has_value();
  CSourceReader definitions(source, definitions_box.value_or(Range()));
  for (uint16_t count = definitions.U16(); count > 0 && definitions.Ok(); --count) {
    definitions.Skip(2);
    const uint16_t type = definitions.U16();
    definitions.Skip(2);
    if (!definitions.Ok()) break;
    channels->opacity |= type == kOpacity || type == kPremultipliedOpacity;
    channels->premultiplied |= type == kPremultipliedOpacity;
  }
}

// A resolution box gives grid points per metre down, then across, each as a numerator, a
// denominator and, after both, a power of ten.
void ReadResolution(CJpxSource& source, Range boxes, JpxLayout* layout) {
  const std::optional<Range> resolutions = FindBox(source, boxes, FourCC("res "));
  if (!resolutions) return;
  std::optional<Range> chosen = FindBox(source, *resolutions, FourCC("resd"));
  if (!chosen) chosen = FindBox(source, *resolutions, FourCC("resc"));
  if (!chosen) return;
  CSourceReader reader(source, *chosen);
  const uint16_t down_numerator = reader.U16(), down_denominator = reader.U16();
  const uint16_t across_numerator = reader.U16(), across_denominator = reader.U16();
  const auto down_exponent = static_cast<int8_t>(reader.U8());
  const auto across_exponent = static_cast<int8_t>(reader.U8());
  constexpr double kInchesPerMetre = 0.0254;
  constexpr double kMostDpi = 1e6;
  const auto dpi = [&](uint16_t numerator, uint16_t denominator, int8_t exponent) -> uint32_t {
    if (denominator == 0) return 0;
    const double value = numerator * std::pow(10.0, exponent) / denominator * kInchesPerMetre + 0.5;
    return value >= 1 && value <= kMostDpi ? static_cast<uint32_t>(value) : 0;
  };
  const uint32_t across = dpi(across_numerator, across_denominator, across_exponent);
  const uint32_t down = dpi(down_numerator, down_denominator, down_exponent);
  if (!reader.Ok() || across == 0 || down == 0) return;
  layout->dpi_x = across;
  layout->dpi_y = down;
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

size_t CJpxMemorySource::Read(uint64_t position, MutableByteSpan buffer) {
  if (position >= data_.size()) return 0;
  const size_t count = std::min<uint64_t>(buffer.size(), data_.size() - position);
  std::copy_n(data_.begin() + static_cast<ptrdiff_t>(position), count, buffer.begin());
  return count;
}

ErrCode Codec_JpxReadLayout(CJpxSource& source, JpxLayout* layout) {
  JpxHeader& header = layout->header;
  std::array<uint8_t, kJpxProbeSize> start{};
  const size_t probed = source.Read(0, start);
  header.format =
      Codec_JpxProbeFormat(ByteSpan(start).first(probed)).value_or(JpxFormat::kCodeStream);
  const bool has_boxes = header.format == JpxFormat::kJp2;
  const Range all = {0, source.Size()};
  const std::optional<Range> boxes = has_boxes ? FindBox(source, all, FourCC("jp2h")) : Range();
  const std::optional<Range> code_stream = has_boxes ? FindBox(source, all, FourCC("jp2c")) : all;
  if (!boxes || !code_stream) return kErrCodecsInvalid;

  Channels channels;
  RETURN_IF_FAILED(ReadSiz(CSourceReader(source, *code_stream), &header, &channels));
  if (const std::optional<uint64_t> at = FindTilePartToMend(CSourceReader(source, *code_stream))) {
    layout->tile_part_to_mend = code_stream->start + *at;
  }
  ReadHeaderBoxes(source, *boxes, &channels);
  if (has_boxes) ReadResolution(source, *boxes, layout);
  const std::optional<JpxColorModel> model = ChooseModel(channels);
  if (!model) return kErrCodecsColorSpace;
  layout->model = *model;
  header.components = *model == JpxColorModel::kGray ? 1 : 3;
  header.bits = header.components == 1 && channels.first_precision == 1 ? 1 : 8;
  header.precision = channels.first_precision;
  layout->opacity = channels.opacity;
  layout->premultiplied = channels.premultiplied;
  layout->has_palette = channels.has_palette;
  layout->index_precision = channels.index_precision;
  // Without channel definitions, a component after those of the colour is its opacity, as gray
  // with alpha and RGBA are commonly written.
  const uint32_t colours = *model == JpxColorModel::kCmyk ? 4 : header.components;
  if (!channels.has_definitions && !channels.has_palette && channels.count == colours + 1) {
    layout->unmarked_opacity = colours;
    layout->opacity = true;
  }
  return kOk;
}

void Codec_JpxKeepAlpha(JpxLayout* layout) {
  if (!layout->opacity) return;
  layout->header.alpha = true;
  layout->header.bits = 8;
}

void Codec_JpxKeepIndexes(JpxLayout* layout) {
  if (!layout->has_palette) return;
  layout->keeps_indexes = true;
  layout->model = JpxColorModel::kGray;
  layout->opacity = false;
  layout->unmarked_opacity.reset();
  JpxHeader& header = layout->header;
  header.components = 1;
  header.alpha = false;
  header.precision = layout->index_precision;
  header.bits = header.precision == 1 ? 1 : 8;
}

ErrCode Codec_JpxReadLayout(ByteSpan data, JpxLayout* layout) {
  CJpxMemorySource source(data);
  return Codec_JpxReadLayout(source, layout);
}

ErrCode Codec_JpxReadHeader(CJpxSource& source, JpxHeader* header) {
  JpxLayout layout;
  RETURN_IF_FAILED(Codec_JpxReadLayout(source, &layout));
  *header = layout.header;
  return kOk;
}

ErrCode Codec_JpxReadHeader(ByteSpan data, JpxHeader* header) {
  CJpxMemorySource source(data);
  return Codec_JpxReadHeader(source, header);
}
