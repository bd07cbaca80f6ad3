#include "ui/draw/skin_blend.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool Holds(size_t count, SIZE size) {
  return size.cx >= 0 && size.cy >= 0 && count >= static_cast<size_t>(size.cx) * size.cy;
}

uint32_t BlendPixel(uint32_t target, uint32_t source, int scale, int neutral) {
  int weight = static_cast<int>(source >> 24);
  if (scale < 255) weight = weight * scale / 255;
  if (weight == 0) return target;
  uint32_t result = target & 0xFF000000;
  for (const int shift : {0, 8, 16}) {
    const int below = static_cast<int>(target >> shift & 0xFF);
    const int over = static_cast<int>(source >> shift & 0xFF);
    const int value = std::clamp(over + below - neutral, 0, 255);
    result |= static_cast<uint32_t>((value * weight + below * (255 - weight)) / 255) << shift;
  }
  return result;
}

// Where a face of this extent takes its parts along one axis: the leading slice, the stretched
// middle (a negative length) and the trailing slice.
struct AxisPart {
  int target;
  int source;
  int length;
  bool stretched;
};

std::vector<AxisPart> AxisParts(int face, int picture, int slice) {
  const int leading = std::min(slice, face - face / 2);
  const int trailing = std::min(slice, face - leading);
  const int middle = face - leading - trailing;
  std::vector<AxisPart> parts = {{0, 0, leading, false}};
  if (middle > 0) parts.push_back({leading, slice, -middle, true});
  if (trailing > 0) parts.push_back({face - trailing, picture - trailing, trailing, false});
  return parts;
}

}  // namespace

void Ui_BlendSkinBlock(const SkinPixels& target, const SkinConstPixels& source,
                       const SkinBlock& block, double opacity, int neutral) {
  const auto [target_x, target_y] = block.target;
  const auto [source_x, source_y] = block.source;
  if (block.size.cx == 0 || block.size.cy == 0 || target_x < 0 || target_y < 0 || source_x < 0 ||
      source_y < 0 || !Holds(target.pixels.size(), target.size) ||
      !Holds(source.pixels.size(), source.size)) {
    return;
  }
  const bool rows_repeat = block.size.cy < 0;
  const bool columns_repeat = !rows_repeat && block.size.cx < 0;
  long width = std::min(std::labs(block.size.cx), target.size.cx - target_x);
  long height = std::min(std::labs(block.size.cy), target.size.cy - target_y);
  if (!columns_repeat) width = std::min(width, source.size.cx - source_x);
  if (!rows_repeat) height = std::min(height, source.size.cy - source_y);
  if (width <= 0 || height <= 0 || source_x >= source.size.cx || source_y >= source.size.cy) return;

  const int level = static_cast<int>(std::clamp(opacity, 0.0, 1.0) * 255);
  for (long y = 0; y < height; ++y) {
    uint32_t* into = &target.pixels[(target_y + y) * target.size.cx + target_x];
    const uint32_t* from =
        &source.pixels[(source_y + (rows_repeat ? 0 : y)) * source.size.cx + source_x];
    for (long x = 0; x < width; ++x) {
      into[x] = BlendPixel(into[x], from[columns_repeat ? 0 : x], level, neutral);
    }
  }
}

std::vector<SkinBlock> Ui_SkinFrameBlocks(SIZE face, SIZE picture, int slice) {
  std::vector<SkinBlock> blocks;
  if (face.cx <= 0 || face.cy <= 0) return blocks;
  for (const AxisPart& row : AxisParts(face.cy, picture.cy, slice)) {
    for (const AxisPart& column : AxisParts(face.cx, picture.cx, slice)) {
      if (row.stretched && column.stretched) continue;
      blocks.push_back(
          {{column.target, row.target}, {column.source, row.source}, {column.length, row.length}});
    }
  }
  return blocks;
}
