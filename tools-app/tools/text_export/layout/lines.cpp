#include <limits>
#include <numeric>

#include "tools-app/tools/text_export/layout/layout_passes.h"
#include "tools-app/tools/text_export/layout/text_layout.h"

namespace {

// Marks of notes are set at two thirds of the text's size, or at four fifths as browsers print
// them.
constexpr double kSuperscriptSize = 0.85;
constexpr double kTouching = 0.1;  // of the raised text's height
constexpr double kOverlapOfHeight = 1.0 / 7;
constexpr double kOverlapOfWidth = 0.25;
constexpr double kMiddleTolerance = 0.25;
// Text lowered or raised on its line, as a subscript, an index or a mark of a note is, still
// shares this much of its height with its neighbour; a line above or below shares none, or little.
constexpr double kSharedHeight = 0.5;
// Of the size: a baseline this far from another's is seen as raised or lowered, where a copy
// drawn a little aside for a bold look or a shadow is not.
constexpr double kShifted = 0.15;
constexpr double kLargerGap = 1.25;
// Of the size of the text that a raised mark follows.
constexpr double kRaisedGap = 1.0;
// These bound the work for a page that piles its text on one spot.
constexpr size_t kMaxRefusals = 1000;
constexpr size_t kMaxRunsInLine = 10000;

// A raised mark stands close beside the word it belongs to; small text far across a gap from the
// line, as a note in the margin, stands on a line of its own.
bool IsRaisedOver(const CTextRun& raised, const CTextRun& base) {
  if (!(raised.FirstStyle().size < kSuperscriptSize * base.FirstStyle().size &&
        base.box.top >= raised.box.MiddleY() && raised.box.MiddleY() > base.box.MiddleY())) {
    return false;
  }
  const double gap = std::max(raised.TrimmedLeft() - base.TrimmedRight(),
                              base.TrimmedLeft() - raised.TrimmedRight());
  return gap <= base.FirstStyle().size * kRaisedGap;
}

// Letters raised or lowered into their neighbours' boxes, as a logo sets them, are no copy.
bool IsShiftedFrom(const CTextRun& run, const CTextRun& other) {
  if (run.IsTurned() || other.IsTurned()) return false;
  const double size = std::min(run.FirstStyle().size, other.FirstStyle().size);
  return std::abs(run.GetEnd(false).point.y - other.GetEnd(false).point.y) >= size * kShifted &&
         run.Text() != other.Text();
}

bool HasRoom(const CTextRun& run, const CTextRun* before, const CTextRun* after) {
  const double left = run.TrimmedLeft();
  const double right = std::max(run.TrimmedRight(), left);
  if (before && IsShiftedFrom(run, *before)) before = nullptr;
  if (after && IsShiftedFrom(run, *after)) after = nullptr;
  const double room =
      (after ? after->TrimmedLeft() : right) - (before ? before->TrimmedRight() : left);
  // Words that overlap a little, as a field that runs over into the next does, share a line; a
  // copy drawn over a word, as for bold, does not.
  const double overlap = right - left - room;
  return run.IsSingleSpace() || overlap <= run.box.Height() * kOverlapOfHeight ||
         overlap <= (right - left) * kOverlapOfWidth;
}

// Columns that start level are read from the right when they run down, as vertical writing is,
// and from the left when they run up; they follow the lines across that start there.
std::pair<double, double> LineOrder(const CTextRun* run) {
  constexpr double kAcross = std::numeric_limits<double>::max();
  if (!run->IsCrosswise()) return {run->box.top, kAcross};
  return {run->box.top, run->RunsDown() ? run->box.right : -run->box.left};
}

class CLineBuilder {
 public:
  // Of runs across with equal tops the later comes first.
  CLineBuilder(TextRuns runs, CTextLayout* layout)
      : runs_(std::move(runs)), next_(runs_.size()), layout_(layout) {
    std::ranges::reverse(runs_);
    std::ranges::stable_sort(runs_, std::greater(), LineOrder);
    std::iota(next_.begin(), next_.end(), 1);
  }

  std::vector<CTextLine> Build() {
    std::vector<CTextLine> lines;
    while (first_ < runs_.size()) {
      CTextRun* seed = runs_[first_];
      first_ = next_[first_];
      Fill(&lines.emplace_back(CTextLine{seed->box.top, seed->box.bottom, {seed}}));
      for (CTextRun* run : lines.back().runs) run->line = static_cast<int>(lines.size() - 1);
    }
    return lines;
  }

 private:
  void Fill(CTextLine* line) {
    if (line->runs.front()->IsCrosswise()) return;
    size_t refusals = 0;
    for (size_t* link = &first_; *link < runs_.size() && runs_[*link]->box.top > line->bottom &&
                                 refusals < kMaxRefusals && line->runs.size() < kMaxRunsInLine;) {
      if (TryAddRun(line, runs_[*link])) {
        *link = next_[*link];
      } else {
        link = &next_[*link];
        ++refusals;
      }
    }
  }

  // A column that runs up or down the page is a line of its own.
  bool TryAddRun(CTextLine* line, CTextRun* run) {
    if (run->IsCrosswise()) return false;
    if (std::min(run->box.top, line->top) <= std::max(run->box.bottom, line->bottom)) return false;
    const auto place = std::ranges::lower_bound(
        line->runs, run->box.left, {}, [](const CTextRun* other) { return other->box.left; });
    // Marks drawn over letters take no room of their own, nor do they leave any to others.
    const auto unmarked = [](const CTextRun* other) { return !other->StartsWithMark(); };
    const auto found_before =
        std::ranges::find_if(std::make_reverse_iterator(place), line->runs.rend(), unmarked);
    const auto found_after = std::ranges::find_if(place, line->runs.end(), unmarked);
    CTextRun* before = found_before == line->runs.rend() ? nullptr : *found_before;
    CTextRun* after = found_after == line->runs.end() ? nullptr : *found_after;
    if (!run->StartsWithMark() && !HasRoom(*run, before, after)) return false;
    const bool fits_before = !before || FitsBeside(run, before);
    // What goes on the word before, in another face that sits otherwise in its line, goes on its
    // line whatever stands far to the right, in a column beside it.
    const bool goes_on =
        before && fits_before &&
        run->TrimmedLeft() - before->TrimmedRight() < before->LastStyle().size * kTextSpaceWidth &&
        !IsShiftedFrom(*run, *before);
    if ((after && !goes_on && !FitsBeside(run, after)) || !fits_before) return false;
    line->bottom = std::min(line->bottom, run->box.bottom);
    line->runs.insert(place, run);
    return true;
  }

  bool FitsBeside(CTextRun* run, CTextRun* neighbour) {
    if (TryRaise(run, *neighbour) || TryRaise(neighbour, *run)) return true;
    const TextBox& a = run->box;
    const TextBox& b = neighbour->box;
    const double shared = std::min(a.top, b.top) - std::max(a.bottom, b.bottom);
    return std::abs(b.MiddleY() - a.MiddleY()) <= b.Height() * kMiddleTolerance ||
           (a.top <= b.top && a.bottom >= b.bottom) || (a.top >= b.top && a.bottom <= b.bottom) ||
           shared >= kSharedHeight * std::min(a.Height(), b.Height());
  }

  bool TryRaise(CTextRun* raised, const CTextRun& base) {
    if (!IsRaisedOver(*raised, base) || raised->StartsWithPicture() ||
        (base.FirstStyle().flags & kRunRaised) || HasTextBelow(*raised, base)) {
      return false;
    }
    if (const double rise = raised->box.bottom - base.box.bottom; rise > 0) {
      CRunStyle style = raised->FirstStyle();
      style.flags |= kRunRaised;
      style.rise = rise;
      raised->SetFirstStyle(layout_->FindOrAddStyle(style));
    }
    return true;
  }

  // Small text with more below it, beside one large run, is two lines and no superscript.
  bool HasTextBelow(const CTextRun& raised, const CTextRun& base) const {
    size_t seen = 0;
    for (size_t i = first_;
         i < runs_.size() && runs_[i]->box.top >= base.box.bottom && ++seen < kMaxRefusals;
         i = next_[i]) {
      const CTextRun& other = *runs_[i];
      if (&other == &base || &other == &raised || other.StartsWithPicture() ||
          other.IsSingleSpace())
        continue;
      // The word that a mark of a note follows touches it, and is not below it.
      const double under =
          std::min(other.box.right, raised.box.right) - std::max(other.box.left, raised.box.left);
      if (under > raised.box.Height() * kTouching &&
          std::min(other.box.top, raised.box.bottom) >=
              std::max(other.box.bottom, base.box.bottom)) {
        return true;
      }
    }
    return false;
  }

  TextRuns runs_;
  // The runs that are on no line yet, as a chain of indices.
  std::vector<size_t> next_;
  size_t first_ = 0;
  CTextLayout* layout_;
};

}  // namespace

std::vector<CTextLine> Tool_BuildLines(TextRuns runs, CTextLayout* layout) {
  return CLineBuilder(std::move(runs), layout).Build();
}

std::vector<bool> Tool_MarkLineGaps(std::span<const CTextLine> lines, double threshold) {
  std::vector<bool> marks(lines.empty() ? 0 : lines.size() - 1);
  const auto height = [&](size_t gap) {
    return std::max(lines[gap].bottom - lines[gap + 1].top, 0.0);
  };
  for (size_t gap = 0; gap + 1 < marks.size(); ++gap) {
    const double upper = height(gap);
    const double lower = height(gap + 1);
    if ((upper >= kLargerGap * lower) != (lower >= kLargerGap * upper) &&
        std::max(upper, lower) >= threshold) {
      marks[upper > lower ? gap : gap + 1] = true;
    }
  }
  // The one gap between two lines has none beside it: it parts them where a blank line would fit.
  if (marks.size() == 1) {
    const double taller = std::max(lines[0].top - lines[0].bottom, lines[1].top - lines[1].bottom);
    marks[0] = height(0) >= std::max(threshold, taller);
  }
  return marks;
}
