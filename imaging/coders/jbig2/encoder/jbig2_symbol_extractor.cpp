#include "imaging/coders/jbig2/encoder/jbig2_symbol_extractor.h"

#include <algorithm>
#include <bit>
#include <numeric>

#include "imaging/coders/jbig2/segments/jbig2_budget.h"

namespace {

constexpr uint64_t kMaxCoverage = 3;

}  // namespace

bool CJbig2SymbolExtractor::Extract(const CJbig2Bitmap& page) {
  unvisited_ = page;
  for (uint32_t y = 0; y < page.Height(); ++y) unvisited_.Row(y).back() &= page.LastByteMask();
  uint64_t black = 0;
  for (const uint8_t byte : unvisited_.Data()) black += std::popcount(byte);
  const uint64_t area = uint64_t{page.Width()} * page.Height();
  if (black == 0 || black > area / 2) return false;

  // Readers limit the number of symbols; some to 16 bits.
  constexpr size_t kMaxSymbols = 65535;
  uint64_t covered = 0;
  for (uint32_t y = 0; y < page.Height(); ++y) {
    const ByteSpan row = unvisited_.Row(y);
    for (uint32_t i = 0; i < row.size(); ++i) {
      while (row[i] != 0) {
        const Jbig2Box box = TakeComponent(i * 8 + std::countl_zero(row[i]), y);
        covered += uint64_t{box.width} * box.height + CJbig2Budget::kItemCost;
        if (covered > kMaxCoverage * area || symbols_.size() == kMaxSymbols) return false;
        AddComponent(box);
      }
    }
  }
  SortSymbols();
  return true;
}

CJbig2SymbolExtractor::Run CJbig2SymbolExtractor::TakeRun(uint32_t x, uint32_t y) {
  Run run = {y, x, x};
  while (unvisited_.Pixel(int64_t{run.left} - 1, y)) --run.left;
  const MutableByteSpan row = unvisited_.Row(y);
  for (run.right = run.left; unvisited_.Pixel(run.right, y); ++run.right) {
    row[run.right / 8] &= ~(0x80 >> run.right % 8);
  }
  return run;
}

// (x, y) lies in the component's top row.
Jbig2Box CJbig2SymbolExtractor::TakeComponent(uint32_t x, uint32_t y) {
  runs_.assign(1, TakeRun(x, y));
  uint32_t left = x, right = x, bottom = y;
  for (size_t i = 0; i < runs_.size(); ++i) {
    const Run run = runs_[i];
    left = std::min(left, run.left);
    right = std::max(right, run.right);
    bottom = std::max(bottom, run.y + 1);
    for (const int64_t row : {int64_t{run.y} - 1, int64_t{run.y} + 1}) {
      for (int64_t column = int64_t{run.left} - 1; column <= run.right; ++column) {
        if (unvisited_.Pixel(column, row)) runs_.push_back(TakeRun(column, row));
      }
    }
  }
  return {left, y, right - left, bottom - y};
}

void CJbig2SymbolExtractor::AddComponent(const Jbig2Box& box) {
  CJbig2Bitmap symbol;
  symbol.Init(box.width, box.height);
  for (const Run& run : runs_) {
    for (uint32_t x = run.left; x < run.right; ++x) symbol.SetPixel(x - box.x, run.y - box.y);
  }
  std::string shape = std::to_string(box.width) + ':';
  shape += AsText(symbol.Data());
  const auto [place, is_new] = symbol_by_shape_.try_emplace(std::move(shape), symbols_.size());
  if (is_new) symbols_.push_back(std::move(symbol));
  instances_.push_back({box.x, box.y, place->second});
}

void CJbig2SymbolExtractor::SortSymbols() {
  std::vector<uint32_t> order(symbols_.size());
  std::iota(order.begin(), order.end(), 0);
  std::ranges::stable_sort(
      order, {}, [&](uint32_t i) { return std::pair(symbols_[i].Height(), symbols_[i].Width()); });
  std::vector<CJbig2Bitmap> sorted;
  std::vector<uint32_t> new_index(order.size());
  for (const uint32_t i : order) {
    new_index[i] = static_cast<uint32_t>(sorted.size());
    sorted.push_back(std::move(symbols_[i]));
  }
  symbols_ = std::move(sorted);
  for (CJbig2Instance& instance : instances_) instance.symbol = new_index[instance.symbol];
}
