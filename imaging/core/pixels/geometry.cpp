#include "imaging/core/pixels/geometry.h"

#include <algorithm>
#include <cstring>

namespace {

// A turn reads columns; tiles keep them in the cache.
constexpr uint32_t kTileSize = 64;

// Calls work(move), where move(from_row, from_x, to_row, to_x) copies one pixel of this depth.
template <typename Work>
void WithPixelMover(uint32_t bits_per_pixel, Work work) {
  const auto bytes = []<size_t kSize>(std::integral_constant<size_t, kSize>) {
    return [](ByteSpan from, size_t from_x, MutableByteSpan to, size_t to_x) {
      std::memcpy(&to[to_x * kSize], &from[from_x * kSize], kSize);
    };
  };
  switch (bits_per_pixel) {
    case 1:
      return work([](ByteSpan from, size_t from_x, MutableByteSpan to, size_t to_x) {
        Img_SetBit(to, to_x, Img_GetBit(from, from_x));
      });
    case 8:
      return work(bytes(std::integral_constant<size_t, 1>()));
    case 16:
      return work(bytes(std::integral_constant<size_t, 2>()));
    case 24:
      return work(bytes(std::integral_constant<size_t, 3>()));
    default:
      return work(bytes(std::integral_constant<size_t, 4>()));
  }
}

void Mirror(CFrameBuffer* rows) {
  Bytes copy(rows->RowBytes());
  const size_t width = rows->Width();
  WithPixelMover(rows->BitsPerPixel(), [&](auto move) {
    for (uint32_t y = 0; y < rows->Height(); ++y) {
      const MutableByteSpan row = rows->Row(y);
      std::ranges::copy(row, copy.begin());
      for (size_t x = 0; x < width; ++x) move(copy, x, row, width - 1 - x);
    }
  });
}

void Transpose(const CFrameBuffer& source, CFrameBuffer* target) {
  WithPixelMover(source.BitsPerPixel(), [&](auto move) {
    for (uint32_t top = 0; top < source.Height(); top += kTileSize) {
      const uint32_t bottom = std::min(top + kTileSize, source.Height());
      for (uint32_t x = 0; x < source.Width(); ++x) {
        const MutableByteSpan row = target->Row(x);
        for (uint32_t y = top; y < bottom; ++y) move(source.Row(y), x, row, y);
      }
    }
  });
}

}  // namespace

ErrCode Img_CopyArea(const Raster& source, const ImgRect& area, Raster* copy) {
  RETURN_IF_FAILED(copy->Create(static_cast<uint32_t>(area.Width()),
                                static_cast<uint32_t>(area.Height()), source.format));
  const size_t first_bit = static_cast<size_t>(area.left) * source.rows.BitsPerPixel();
  for (uint32_t y = 0; y < copy->Height(); ++y) {
    const ByteSpan from = source.rows.Row(area.top + y);
    const MutableByteSpan to = copy->rows.Row(y);
    if (source.format.type == PagePixelType::kIndexed1) {
      for (size_t x = 0; x < copy->Width(); ++x) Img_SetBit(to, x, Img_GetBit(from, first_bit + x));
    } else {
      std::copy_n(&from[first_bit / 8], to.size(), to.begin());
    }
  }
  return kOk;
}

void Img_Flip(Raster* raster, ImgFlip direction) {
  CFrameBuffer& rows = raster->rows;
  if (direction == ImgFlip::kHorizontal) return Mirror(&rows);
  for (uint32_t y = 0; y < rows.Height() / 2; ++y) {
    std::ranges::swap_ranges(rows.Row(y), rows.Row(rows.Height() - 1 - y));
  }
}

ErrCode Img_Turn(Raster* raster, ImgTurn turn) {
  if (turn == ImgTurn::kHalf) {
    Img_Flip(raster, ImgFlip::kHorizontal);
  } else {
    Raster turned;
    RETURN_IF_FAILED(turned.Create(raster->Height(), raster->Width(), raster->format));
    Transpose(raster->rows, &turned.rows);
    *raster = std::move(turned);
  }
  Img_Flip(raster, turn == ImgTurn::kClockwise ? ImgFlip::kHorizontal : ImgFlip::kVertical);
  return kOk;
}
