#include "imaging/codecs/png/png_header.h"

#include <bit>

#include "base/byte_writer.h"

std::optional<PngHeader> PngHeader::Parse(ByteSpan data) {
  CByteReader reader(data);
  PngHeader header = {reader.U32(), reader.U32(), reader.U8(), PngColorType{reader.U8()}};
  const uint16_t methods = reader.U16();  // of compression and filtering
  const uint8_t interlace = reader.U8();
  header.interlaced = interlace != 0;
  const bool indexed = header.color_type == PngColorType::kIndexed;
  const bool depth_fits = std::has_single_bit(header.depth) && header.depth <= (indexed ? 8 : 16) &&
                          (header.depth >= 8 || header.Channels() == 1);
  const bool valid = reader.Ok() && reader.AtEnd() && header.width != 0 && header.height != 0 &&
                     header.Channels() != 0 && depth_fits && methods == 0 && interlace <= 1;
  return valid ? std::optional(header) : std::nullopt;
}

Bytes PngHeader::Serialize() const {
  Bytes data;
  CByteWriter out(&data);
  out.U32(width);
  out.U32(height);
  out.U8(depth);
  out.U8(static_cast<uint8_t>(color_type));
  out.U16(0);
  out.U8(interlaced);
  return data;
}

uint32_t PngHeader::Channels() const {
  switch (color_type) {
    case PngColorType::kGray:
    case PngColorType::kIndexed:
      return 1;
    case PngColorType::kGrayAlpha:
      return 2;
    case PngColorType::kRgb:
      return 3;
    case PngColorType::kRgba:
      return 4;
  }
  return 0;
}

std::vector<PngPass> PngHeader::Passes() const {
  if (!interlaced) return {{0, 0, 1, 1, width, height}};
  constexpr PngPass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  std::vector<PngPass> passes;
  for (PngPass pass : kAdam7) {
    if (width <= pass.left || height <= pass.top) continue;
    pass.width = DivideRoundingUp(width - pass.left, pass.x_step);
    pass.height = DivideRoundingUp(height - pass.top, pass.y_step);
    passes.push_back(pass);
  }
  return passes;
}

uint32_t PngHeader::StoredRows() const {
  uint32_t rows = 0;
  for (const PngPass& pass : Passes()) rows += pass.height;
  return rows;
}
