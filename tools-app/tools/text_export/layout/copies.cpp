#include <algorithm>
#include <cmath>
#include <numeric>

#include "tools-app/tools/text_export/layout/layout_passes.h"

namespace {

// A copy lies this far aside at most, as a part of its size and of its width: a bold look drawn
// twice or three times 0.4 points apart, a shadow 0.6 points aside, a fill and then a stroke of one
// string at one place. Repeated words of a table or of text drawn a character at a time are a
// character apart at the least.
constexpr double kAsideOfSize = 0.2;
constexpr double kAsideOfWidth = 0.5;
// This bounds the work for a page that piles one word on one spot.
constexpr size_t kMaxLooks = 64;

bool IsCopy(const CTextRun& a, const CTextRun& b) {
  const double size = std::min(a.FirstStyle().size, b.FirstStyle().size);
  const double width = std::min(a.box.Width(), b.box.Width());
  const double aside = std::min(size * kAsideOfSize, width * kAsideOfWidth);
  return a.FirstStyle().size == b.FirstStyle().size && a.IsTurned() == b.IsTurned() &&
         std::abs(a.box.left - b.box.left) <= aside &&
         std::abs(a.box.bottom - b.box.bottom) <= aside &&
         std::abs(a.box.right - b.box.right) <= aside && std::abs(a.box.top - b.box.top) <= aside;
}

}  // namespace

void Tool_DropCopies(TextRuns* runs) {
  std::vector<size_t> order(runs->size());
  std::iota(order.begin(), order.end(), 0);
  const auto key = [&](size_t i) {
    const CTextRun& run = *(*runs)[i];
    return std::pair(run.Text(), run.box.left);
  };
  std::ranges::sort(order, {}, key);
  std::vector<bool> dropped(runs->size());
  for (size_t at = 0; at < order.size(); ++at) {
    const CTextRun& run = *(*runs)[order[at]];
    if (run.IsAllSpace() || run.StartsWithPicture()) continue;
    const size_t end = std::min(order.size(), at + 1 + kMaxLooks);
    for (size_t next = at + 1; next < end; ++next) {
      const CTextRun& other = *(*runs)[order[next]];
      if (other.Text() != run.Text() ||
          other.box.left - run.box.left > run.FirstStyle().size * kAsideOfSize) {
        break;
      }
      // The copy drawn first is kept, with its style.
      if (IsCopy(run, other)) dropped[run.drawn < other.drawn ? order[next] : order[at]] = true;
    }
  }
  size_t kept = 0;
  for (size_t i = 0; i < runs->size(); ++i) {
    if (!dropped[i]) (*runs)[kept++] = (*runs)[i];
  }
  runs->resize(kept);
}
