#include "tools-app/tools/text_export/layout/unseen.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Of the font size, below and above the baseline, where a glyph may be drawn.
constexpr double kDescent = 0.25;
constexpr double kAscent = 1;
// A TJ number, in thousandths of the font size: a blank drawn narrower than this is one that the
// glyph after it overlaps, as where a word spacing squeezes it to nothing. However narrow, a blank
// that takes room parts two words.
constexpr double kOverlappedBlank = -5;

bool IsWhole(const TextItemRecord& item) {
  const size_t length = item.text.size();
  return item.positions.size() == length + 1 && item.adjustments.size() == length;
}

// Keeps the units that are `seen`, each glyph kept where it is drawn to.
void KeepSeen(TextItemRecord* item, const std::vector<bool>& seen) {
  if (std::ranges::all_of(seen, std::identity())) return;
  const size_t length = item->text.size();
  const double scale = Tool_TextScale(*item);
  TextItemRecord kept = *item;
  kept.text.clear();
  kept.positions.clear();
  kept.adjustments.clear();
  kept.spacings.clear();
  std::optional<size_t> previous;  // the last unit kept
  for (size_t i = 0; i < length; ++i) {
    if (!seen[i]) continue;
    if (previous) {
      kept.spacings.back() = (Tool_DrawnEnd(*item, *previous, scale) - item->positions[i]) / scale -
                             item->adjustments[i];
    }
    kept.text.push_back(item->text[i]);
    kept.positions.push_back(item->positions[i]);
    kept.adjustments.push_back(item->adjustments[i]);
    kept.spacings.push_back(item->spacings[i]);
    previous = i;
  }
  if (previous) {
    // The pen after the last glyph kept, without the TJ number that the next would have.
    const size_t next = *previous + 1;
    kept.positions.push_back(item->positions[next] +
                             (next < length ? item->adjustments[next] * scale : 0));
  }
  *item = std::move(kept);
}

bool CanLeaveOut(TextItemRecord* item) {
  const size_t length = item->text.size();
  const double scale = Tool_TextScale(*item);
  if (length == 0 || !IsWhole(*item) || scale == 0 || !std::isfinite(scale)) return false;
  if (!Tool_HasSpacings(*item)) item->spacings.assign(length, 0);
  return true;
}

}  // namespace

void Tool_LeaveOutSqueezedBlanks(TextItemRecord* item) {
  if (!CanLeaveOut(item)) return;
  const size_t length = item->text.size();
  const double scale = Tool_TextScale(*item);
  std::vector<bool> seen;  // made once a blank is to go
  // Blanks between two glyphs, from where the one ends to where the other starts.
  for (size_t first = 1; first + 1 < length; ++first) {
    if (!Tool_IsBlank(item->text[first]) || Tool_IsBlank(item->text[first - 1])) continue;
    size_t last = first;
    while (last + 1 < length && Tool_IsBlank(item->text[last + 1])) ++last;
    if (last + 1 == length) break;
    const double room =
        (item->positions[last + 1] - Tool_DrawnEnd(*item, first - 1, scale)) / -scale;
    if (room > kOverlappedBlank) {
      if (seen.empty()) seen.assign(length, true);
      std::fill(seen.begin() + first, seen.begin() + last + 1, false);
    }
    first = last;
  }
  if (!seen.empty()) KeepSeen(item, seen);
}

void Tool_LeaveOutOffPage(TextItemRecord* item, const TextBox& page) {
  if (item->moved_in_text || !CanLeaveOut(item)) return;
  const size_t length = item->text.size();
  const double scale = Tool_TextScale(*item);
  const double size = std::abs(item->font_size);
  const auto glyph_box = [&](double low, double high) {
    return TextBox{low, size * kAscent, high, -size * kDescent}.Transformed(item->matrix);
  };
  // Most text lies on the page whole. The box of all its glyphs holds the box of each, as the
  // matrix moves every point of the baseline in one direction: inside the page, all are seen.
  double low = std::numeric_limits<double>::infinity();
  double high = -low;
  bool finite = true;
  for (size_t i = 0; i < length; ++i) {
    const double start = item->positions[i];
    const double end = Tool_DrawnEnd(*item, i, scale);
    finite = finite && std::isfinite(start) && std::isfinite(end);
    low = std::min({low, start, end});
    high = std::max({high, start, end});
  }
  if (const TextBox all = glyph_box(low, high);
      finite && std::isfinite(all.left) && std::isfinite(all.right) && std::isfinite(all.top) &&
      std::isfinite(all.bottom) && page.left <= all.left && all.right <= page.right &&
      page.bottom <= all.bottom && all.top <= page.top) {
    return;
  }
  std::vector<bool> seen(length);
  for (size_t i = 0; i < length; ++i) {
    const double start = item->positions[i];
    const double end = Tool_DrawnEnd(*item, i, scale);
    const TextBox box = glyph_box(std::min(start, end), std::max(start, end));
    seen[i] = box.left <= page.right && page.left <= box.right && box.bottom <= page.top &&
              page.bottom <= box.top;
  }
  KeepSeen(item, seen);
}
