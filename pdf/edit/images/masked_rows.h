#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "imaging/core/image_types.h"
#include "imaging/core/page_row_source.h"

// The rows of a picture and how they are laid out.
struct LaidOutRows {
  std::unique_ptr<CPageRowSource> rows;
  int32_t width = 0;
  int32_t height = 0;
  PagePixelType type = PagePixelType::kNone;
  std::vector<PaletteEntry> palette;  // of an indexed or a gray type
};

// How a mask image makes its picture clear: a soft mask's level is the opacity; a stencil is opaque
// where its sample paints, which its rows give as black.
enum class PictureMask { kSoft, kStencil };

// The rows of a picture with the opacity of its mask, as 32-bit colour with alpha. A mask of
// another size is stretched over the picture, a pixel to the nearest; both are read a row at a
// time.
class CMaskedRows final : public CPageRowSource {
 public:
  // A soft mask's `matte` is the colour that the picture's colours were blended with by their
  // opacity, which is taken back out.
  CMaskedRows(LaidOutRows picture, LaidOutRows mask, PictureMask kind,
              std::optional<PaletteEntry> matte = std::nullopt);

  ErrCode NextRow(MutableByteSpan row) override;
  ErrCode Finish() override;
  bool KeepsIndexesInPalette() const override { return true; }

 private:
  // A row's pixels as blue, green, red and alpha, or as levels of gray.
  static void ToColors(const LaidOutRows& rows, ByteSpan row, MutableByteSpan colors);
  ErrCode AdvanceMask(int32_t wanted);

  LaidOutRows picture_;
  LaidOutRows mask_;
  PictureMask kind_;
  std::optional<PaletteEntry> matte_;
  Bytes picture_row_;
  Bytes mask_row_;
  Bytes mask_colors_;
  std::vector<size_t> mask_columns_;
  int32_t y_ = 0;
  int32_t mask_y_ = -1;  // of the mask row held
  ErrCode mask_failure_ = kOk;
};
