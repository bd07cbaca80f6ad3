#include "imaging/core/pixels/quantizer.h"

#include <algorithm>

#include "imaging/core/color_index_map.h"
#include "imaging/core/pixels/row_packer.h"
#include "imaging/core/pixels/row_unpacker.h"

namespace {

constexpr int kHistogramBits = 5;
constexpr size_t kChannels = 3;

// The pixels of one histogram cell, or of several.
struct Cluster {
  double count = 0;
  std::array<double, kChannels> sums{};

  void Add(const Cluster& other, double sign = 1) {
    count += sign * other.count;
    for (size_t c = 0; c < kChannels; ++c) sums[c] += sign * other.sums[c];
  }
  double Mean(size_t channel) const { return sums[channel] / count; }
  // The squared error of a partition falls by as much as the sum of its scores rises.
  double Score() const {
    return (sums[0] * sums[0] + sums[1] * sums[1] + sums[2] * sums[2]) / count;
  }
  PaletteEntry Color() const {
    const auto level = [this](size_t c) { return static_cast<uint8_t>(Mean(c) + 0.5); };
    return {level(0), level(1), level(2)};
  }
};

// Cells that share a palette entry, with the cut through them that removes the most error.
class CBox {
 public:
  explicit CBox(std::span<Cluster> cells) : cells_(cells) {
    for (const Cluster& cell : cells) total_.Add(cell);
    for (size_t channel = 0; channel < kChannels; ++channel) FindCut(channel);
  }

  double Gain() const { return gain_; }
  PaletteEntry Color() const { return total_.Color(); }
  std::pair<CBox, CBox> Split() {
    Sort(cut_channel_);
    return {CBox(cells_.first(cut_)), CBox(cells_.subspan(cut_))};
  }

 private:
  void Sort(size_t channel) {
    std::ranges::sort(cells_, {}, [channel](const Cluster& cell) { return cell.Mean(channel); });
  }

  void FindCut(size_t channel) {
    Sort(channel);
    Cluster low;
    Cluster high = total_;
    for (size_t cut = 1; cut < cells_.size(); ++cut) {
      low.Add(cells_[cut - 1]);
      high.Add(cells_[cut - 1], -1);
      const double gain = low.Score() + high.Score() - total_.Score();
      if (gain <= gain_) continue;
      gain_ = gain;
      cut_ = cut;
      cut_channel_ = channel;
    }
  }

  std::span<Cluster> cells_;
  Cluster total_;
  double gain_ = 0;
  size_t cut_ = 0;
  size_t cut_channel_ = 0;
};

template <typename Visit>
bool ForEachPixel(const Raster& raster, Visit visit) {
  return CRowUnpacker(raster).ForEachRow(raster.Bounds(), [&](uint32_t, PixelSpan pixels) {
    Img_FlattenPixels(pixels, raster.format.Backdrop());
    return std::ranges::all_of(pixels, visit);
  });
}

std::vector<Cluster> CountCells(const Raster& raster) {
  constexpr int kShift = 8 - kHistogramBits;
  constexpr size_t kColorCells = size_t{1} << kChannels * kHistogramBits;
  // Each gray has a cell of its own, since the coarse cells hold only 32 of them.
  std::vector<Cluster> cells(kColorCells + 256);
  ForEachPixel(raster, [&](Bgra p) {
    const size_t cell = (p.red >> kShift << kHistogramBits | p.green >> kShift) << kHistogramBits |
                        p.blue >> kShift;
    cells[p.IsGray() ? kColorCells + p.red : cell].Add(
        {1, {1.0 * p.blue, 1.0 * p.green, 1.0 * p.red}});
    return true;
  });
  std::erase_if(cells, [](const Cluster& cell) { return cell.count == 0; });
  return cells;
}

// Dithering mixes only what lies between the entries, so the means of two halves would lose both
// the shadows and the highlights.
std::vector<PaletteEntry> DarkestAndLightest(std::span<const Cluster> cells) {
  const auto [dark, light] = std::ranges::minmax(
      cells, {}, [](const Cluster& cell) { return Bgra::Opaque(cell.Color()).Luminance(); });
  return {dark.Color(), light.Color()};
}

}  // namespace

std::vector<PaletteEntry> Img_BuildPalette(const Raster& raster, uint32_t colors, bool dither) {
  std::vector<PaletteEntry> palette;
  CColorIndexMap own;
  if (ForEachPixel(raster, [&](Bgra p) {
        return own.Add(p.blue, p.green, p.red) && own.Colors().size() <= colors;
      })) {
    palette.assign(own.Colors().begin(), own.Colors().end());
  } else if (std::vector<Cluster> cells = CountCells(raster); colors == 2 && dither) {
    palette = DarkestAndLightest(cells);
  } else {
    std::vector<CBox> boxes = {CBox(cells)};
    while (boxes.size() < colors) {
      CBox& best = *std::ranges::max_element(boxes, {}, &CBox::Gain);
      if (best.Gain() == 0) break;
      const auto [low, high] = best.Split();
      best = low;
      boxes.push_back(high);
    }
    for (const CBox& box : boxes) palette.push_back(box.Color());
  }
  std::ranges::stable_sort(palette, {}, [](PaletteEntry c) { return Bgra::Opaque(c).Luminance(); });
  return palette;
}
