#include "imaging/codecs/gif/gif_screen.h"

#include <algorithm>

#include "imaging/codecs/gif/gif_lzw.h"
#include "imaging/codecs/support/format_errors.h"
#include "imaging/codecs/support/rgb_palette.h"

namespace {

struct Pass {
  uint32_t first_row;
  uint32_t step;
};

constexpr Pass kPlainPasses[] = {{0, 1}};
constexpr Pass kInterlacedPasses[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};

// The colour tables of the pixels on the screen.
struct TablesInUse {
  std::optional<ByteSpan> table;
  std::optional<uint8_t> transparent_index;
  bool several = false;
  bool several_transparent_indexes = false;

  void Add(ByteSpan other, std::optional<uint8_t> other_transparent_index) {
    several_transparent_indexes |= table && transparent_index != other_transparent_index;
    transparent_index = other_transparent_index;
    several |= table && AsText(*table) != AsText(other);
    table = other;
  }
};

}  // namespace

std::vector<GifScreenState> Gif_PredictStates(const GifFile& file) {
  std::vector<GifScreenState> states;
  TablesInUse before;
  bool see_through = file.frames.front().transparent_index.has_value();
  for (const GifFrame& frame : file.frames) {
    const bool hides_all = file.IsCoveredBy(frame) && !frame.transparent_index;
    TablesInUse shown = hides_all ? TablesInUse() : before;
    shown.Add(file.ColorTableOf(frame), frame.transparent_index);
    // One frame's transparent index may be a visible colour of another.
    const bool has_holes = see_through && !hides_all;
    states.push_back(
        {shown.several || (has_holes && shown.several_transparent_indexes), has_holes});
    if (frame.disposal == GifDisposal::kRestoreBackground) {
      if (file.IsCoveredBy(frame)) before = {};
      see_through |= frame.transparent_index.has_value();
    } else if (frame.disposal != GifDisposal::kRestorePrevious) {
      before = shown;
      see_through &= !hides_all;
    }
  }
  return states;
}

Palette Gif_PaletteOf(const GifFile& file, const GifFrame& frame) {
  Palette palette{};
  const ByteSpan table = file.ColorTableOf(frame);
  Codec_ReadRgbPalette(table, palette);
  if (table.empty()) {
    // The format leaves the colours to the reader but asks for black and white to come first.
    for (size_t i = 0; i < palette.size(); ++i)
      palette[i] = PaletteEntry::Gray(static_cast<uint8_t>(i));
    palette[1] = kPaletteWhite;
  }
  return palette;
}

CGifScreen::CGifScreen(const GifFile& file)
    : file_(file),
      cells_(size_t{file.width} * file.height,
             {file.frames.front().transparent_index ? Content::kClear : Content::kBackground}) {}

ErrCode CGifScreen::Draw(CStream& stream, const GifFrame& frame, CProgress& progress) {
  if (shown_) Dispose(*shown_);
  shown_ = &frame;
  lost_rows_ = {};
  palette_ = Gif_PaletteOf(file_, frame);
  clear_index_ = frame.transparent_index.value_or(clear_index_);
  if (frame.disposal == GifDisposal::kRestorePrevious) saved_ = cells_;
  if (frame.data_start == 0 || frame.width == 0) return kOk;
  Bytes data;
  RETURN_IF_FAILED(Gif_ReadImageData(stream, file_, frame, &data));
  if (data[0] == 0 || data[0] > CGifLzw::kLargestMinimumSize) return kErrFormatCorrupted;
  return DrawRows(frame, data, progress);
}

void CGifScreen::Show(CodecPageInfo* page) const {
  page->missing_rows = lost_rows_;
  Palette global = palette_;
  Codec_ReadRgbPalette(file_.color_table, global);
  const PaletteEntry color = global[file_.background_index];
  const Cell background{Content::kPixel, file_.background_index, color.blue, color.green,
                        color.red};
  const size_t pixel_bytes = Img_BitsPerPixel(page->pixel_type) / 8;
  const Cell* next = cells_.data();
  for (uint32_t y = 0; y < file_.height; ++y) {
    uint8_t* pixel = page->rows->Row(y).data();
    for (uint32_t x = 0; x < file_.width; ++x, ++next, pixel += pixel_bytes) {
      const Cell& cell = next->content == Content::kPixel ? *next : background;
      const bool clear = next->content == Content::kClear;
      if (pixel_bytes == 1) {
        *pixel = clear ? clear_index_ : cell.index;
      } else {
        const uint8_t channels[] = {cell.blue, cell.green, cell.red, uint8_t(clear ? 0 : 255)};
        std::copy_n(channels, pixel_bytes, pixel);
      }
    }
  }
}

std::span<CGifScreen::Cell> CGifScreen::CellsOf(const GifFrame& frame, uint32_t y) {
  if (frame.top + y >= file_.height || frame.left >= file_.width) return {};
  return std::span(cells_).subspan(size_t{frame.top + y} * file_.width + frame.left,
                                   std::min(frame.width, file_.width - frame.left));
}

void CGifScreen::Dispose(const GifFrame& frame) {
  if (frame.disposal == GifDisposal::kRestorePrevious) cells_.swap(saved_);
  if (frame.disposal != GifDisposal::kRestoreBackground) return;
  const Cell empty{frame.transparent_index ? Content::kClear : Content::kBackground};
  for (uint32_t y = 0; y < std::min(frame.height, file_.height); ++y) {
    const std::span<Cell> cells = CellsOf(frame, y);
    std::fill(cells.begin(), cells.end(), empty);
  }
}

ErrCode CGifScreen::DrawRows(const GifFrame& frame, ByteSpan data, CProgress& progress) {
  CGifLzw decoder(data.subspan(1), data[0]);
  Bytes row(frame.width);
  uint32_t rows_drawn = 0;
  using Passes = std::span<const Pass>;
  for (const Pass& pass : frame.interlaced ? Passes(kInterlacedPasses) : Passes(kPlainPasses)) {
    for (uint32_t y = pass.first_row; y < frame.height; y += pass.step) {
      const size_t count = decoder.Decode(row);
      const std::span<Cell> cells = CellsOf(frame, y);
      for (size_t x = 0; x < std::min(count, cells.size()); ++x) {
        if (row[x] == frame.transparent_index) continue;
        const PaletteEntry color = palette_[row[x]];
        cells[x] = {Content::kPixel, row[x], color.blue, color.green, color.red};
      }
      if (count < row.size()) {
        // A cut in an interlaced frame leaves gaps all over it, not rows lost at its end.
        const uint32_t end = std::min(frame.top + frame.height, file_.height);
        const uint32_t first = std::min(frame.top + y + 1, end);
        if (!frame.interlaced) lost_rows_ = {first, end - first};
        return DamageReport{
            .expected = frame.height, .got = rows_drawn, .bad_code = decoder.MetBadCode()}
            .Outcome();
      }
      ++rows_drawn;
      if (!progress.Step()) return kErrFormatCancelled;
    }
  }
  return kOk;
}
