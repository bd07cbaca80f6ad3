#pragma once

#include "imaging/codecs/gif/gif_file.h"
#include "imaging/core/codec.h"

// What the screen can hold while a frame is shown.
struct GifScreenState {
  // Pixels drawn with another colour table are left, so indices cannot describe it.
  bool mixed_tables = false;
  bool see_through = false;
};

// One state for each frame, known without decoding.
std::vector<GifScreenState> Gif_PredictStates(const GifFile& file);

Palette Gif_PaletteOf(const GifFile& file, const GifFrame& frame);

// The logical screen, on which the frames are laid over each other in their order.
class CGifScreen {
 public:
  explicit CGifScreen(const GifFile& file);

  // Disposes of the frame before and draws this one, stepping the progress once a row. Damaged
  // data gives a warning.
  ErrCode Draw(CStream& stream, const GifFrame& frame, CProgress& progress);
  // Copies the screen into a page of indices or of colours, and names the rows of the last frame
  // that its data did not reach.
  void Show(CodecPageInfo* page) const;

 private:
  enum class Content : uint8_t { kBackground, kClear, kPixel };

  struct Cell {
    Content content = Content::kBackground;
    uint8_t index = 0;
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
  };

  // The cells of the frame's row `y` that lie on the screen.
  std::span<Cell> CellsOf(const GifFrame& frame, uint32_t y);
  void Dispose(const GifFrame& frame);
  ErrCode DrawRows(const GifFrame& frame, ByteSpan data, CProgress& progress);

  const GifFile& file_;
  std::vector<Cell> cells_;
  std::vector<Cell> saved_;
  const GifFrame* shown_ = nullptr;
  Palette palette_{};
  uint8_t clear_index_ = 0;
  RowSpan lost_rows_;
};
