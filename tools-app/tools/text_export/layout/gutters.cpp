#include <span>
#include <vector>

#include "tools-app/tools/text_export/layout/layout_passes.h"

namespace {

// A strip may fork on the first lines, each branch a gutter; further down the widest one counts.
constexpr size_t kForkingLines = 3;
// In a short block, chance lines gaps up too easily: there they must be wider.
constexpr size_t kShortBlockLines = 5;
constexpr double kFirstShortGutter = 1.6;
constexpr double kFurtherShortGutter = 4;

// A gutter has text on both sides on two of its lines at least, or on its one line: a single
// word space beside the ends of the lines above and below it parts no columns.
constexpr size_t kLinesBesideGutter = 2;

struct Gap {
  double left;
  double right;
  size_t lines_with_text_on_left;
  size_t lines_with_text_on_right;

  double Width() const { return right - left; }
  Gap Within(const Gap& above) const {
    return {std::max(left, above.left), std::min(right, above.right),
            lines_with_text_on_left + above.lines_with_text_on_left,
            lines_with_text_on_right + above.lines_with_text_on_right};
  }
};

void ListGaps(const CTextLine& line, const TextBox& block, double least_width,
              std::vector<Gap>* gaps) {
  Gap gap{block.left, block.right, 0, 0};
  for (const CTextRun* run : line.runs) {
    if (run->IsAllSpace()) continue;
    const bool is_picture = run->StartsWithPicture();
    gap.right = is_picture ? run->box.left : run->TrimmedLeft();
    gap.lines_with_text_on_right = 1;
    if (gap.Width() >= least_width) gaps->push_back(gap);
    gap = {is_picture ? run->box.right : run->TrimmedRight(), block.right, 1, 0};
  }
  gaps->push_back(gap);
}

// Follows gaps down the lines, depth first, with a stack of its own.
class CGutterFinder {
 public:
  CGutterFinder(const CTextBlock& block, double unit, double lone_line_width)
      : box_(block.box), unit_(unit), lone_line_width_(lone_line_width) {
    line_starts_.reserve(block.lines.size() + 1);
    for (const CTextLine& line : block.lines) {
      line_starts_.push_back(gaps_.size());
      ListGaps(line, box_, unit, &gaps_);
    }
    line_starts_.push_back(gaps_.size());
  }

  std::vector<TextBox> Find() {
    levels_.push_back({{box_.left, box_.right, 0, 0}});
    while (!levels_.empty()) {
      Level& level = levels_.back();
      const size_t line = levels_.size() - 1;
      if (level.next == GapsOf(line).size()) {
        const std::optional<Gap> found = level.best;
        levels_.pop_back();
        if (found) Accept(*found);
        continue;
      }
      const Gap gap = GapsOf(line)[level.next++].Within(level.bounds);
      if (gap.Width() <= 0 || gap.Width() < LeastWidth()) continue;
      level.width = gap.Width();
      if (line + 1 == LineCount() || level.best) {
        Accept(gap);
      } else {
        levels_.push_back({gap});
      }
    }
    return std::move(gutters_);
  }

 private:
  struct Level {
    Gap bounds;
    size_t next = 0;
    double width = 0;  // of the gap being followed
    std::optional<Gap> best = {};
    double best_width = 0;
  };

  size_t LineCount() const { return line_starts_.size() - 1; }
  std::span<const Gap> GapsOf(size_t line) const {
    return std::span(gaps_).subspan(line_starts_[line],
                                    line_starts_[line + 1] - line_starts_[line]);
  }

  double LeastWidth() const {
    if (LineCount() > kShortBlockLines) return unit_;
    return unit_ * (gutters_.empty() ? kFirstShortGutter : kFurtherShortGutter);
  }

  // The gap of the top level has reached the last line, where it has these bounds.
  void Accept(const Gap& gap) {
    Level& level = levels_.back();
    if (levels_.size() <= kForkingLines) {
      const size_t needed =
          gap.Width() >= lone_line_width_ ? 1 : std::min(kLinesBesideGutter, LineCount());
      if (gap.lines_with_text_on_left >= needed && gap.lines_with_text_on_right >= needed)
        gutters_.push_back({gap.left, box_.top, gap.right, box_.bottom});
    } else if (level.width > level.best_width) {
      level.best = gap;
      level.best_width = level.width;
    }
  }

  TextBox box_;
  double unit_;
  double lone_line_width_;
  // The gaps of all lines, one line after the other, those of a line from its start.
  std::vector<Gap> gaps_;
  std::vector<size_t> line_starts_;
  std::vector<Level> levels_;
  std::vector<TextBox> gutters_;
};

// A gap this many spaces wide, or narrower, between two words of a line may be a word space that
// the lines around it leave free.
constexpr double kMostWordSpaces = 3;

// Whether `needed` lines at least have words on the two sides of `gutter` a few word spaces apart,
// as the words of one line stand.
bool CrossesWordSpaces(const CTextBlock& block, const TextBox& gutter, size_t needed) {
  size_t found = 0;
  for (const CTextLine& line : block.lines) {
    const CTextRun* before = nullptr;
    for (const CTextRun* run : line.runs) {
      if (run->IsAllSpace() || run->StartsWithPicture()) continue;
      if (before && before->TrimmedRight() <= gutter.left && run->TrimmedLeft() >= gutter.right) {
        const double space = before->LastStyle().size * kTextSpaceWidth;
        if (run->TrimmedLeft() - before->TrimmedRight() <= space * kMostWordSpaces) {
          if (++found >= needed) return true;
          break;
        }
      }
      before = run;
    }
  }
  return false;
}

// The lines with text that starts between `left` and `right`.
size_t CountLinesStarting(const CTextBlock& block, double left, double right) {
  return std::ranges::count_if(block.lines, [&](const CTextLine& line) {
    return std::ranges::any_of(line.runs, [&](const CTextRun* run) {
      return !run->IsAllSpace() && run->TrimmedLeft() >= left && run->TrimmedLeft() < right;
    });
  });
}

}  // namespace

// A strip through a word space of each line that opens a column of one line or two, as the last
// word of a line that runs on beyond the others, or the word spaces of a short column that line
// up, parts no columns.
std::vector<TextBox> Tool_FindGutters(const CTextBlock& block, double unit,
                                      double lone_line_width) {
  std::vector<TextBox> gutters = CGutterFinder(block, unit, lone_line_width).Find();
  for (size_t i = 0; i < gutters.size();) {
    const double next = i + 1 < gutters.size() ? gutters[i + 1].left : block.box.right;
    const size_t opening = CountLinesStarting(block, gutters[i].right, next);
    if (block.lines.size() > 1 && opening <= kLinesBesideGutter &&
        CrossesWordSpaces(block, gutters[i], std::max<size_t>(opening, 1))) {
      gutters.erase(gutters.begin() + static_cast<ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  return gutters;
}
