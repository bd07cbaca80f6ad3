#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/win/windows.h"

// 32-bit pixels, B, G, R and alpha in memory, row by row from the top.
struct SkinPixels {
  std::span<uint32_t> pixels;
  SIZE size;
};

struct SkinConstPixels {
  std::span<const uint32_t> pixels;
  SIZE size;
};

// A block of a skin picture and where it goes. A negative height repeats one source row
// downwards; otherwise a negative width repeats one source column sideways.
struct SkinBlock {
  POINT target;
  POINT source;
  SIZE size;
};

// The gray `neutral` of the source keeps the target; lighter source pixels lighten it and darker
// ones darken it, weighed by the source's alpha and the opacity (0 to 1). The block is cut at the
// edges of both pictures; the target's alpha stays.
void Ui_BlendSkinBlock(const SkinPixels& target, const SkinConstPixels& source,
                       const SkinBlock& block, double opacity, int neutral);

// A skin frame for a face of `face` pixels from a picture of `picture` pixels: its corners and
// edges `slice` pixels deep, the edges stretched from the row and the column at `slice`. The middle
// is left out. A face less than two slices deep gets the outer halves of the picture's.
std::vector<SkinBlock> Ui_SkinFrameBlocks(SIZE face, SIZE picture, int slice);
