#include <algorithm>

#include "tools-app/tools/text_export/layout/layout_passes.h"

namespace {

// Parts of the font size. A mark may lie a little past the advance of its letter, as rounded
// positions place it.
constexpr double kMarkTolerance = 0.02;
// The least extent of a letter that a mark of no advance of its own follows in the same run.
constexpr double kLeastLetter = 0.3;
// How far back along the line a letter is looked for.
constexpr size_t kMaxLooks = 64;

// A mark at the very start of a letter's advance belongs to the letter before it.
struct Extent {
  double left;
  double right;
  bool Holds(double x, double tolerance) const {
    return x > left + tolerance && x <= right + tolerance;
  }
};

double LeastLetter(const CTextRun& run) { return run.LastStyle().size * kLeastLetter; }

Extent LastLetter(const CTextRun& run) {
  const double advance = std::max(run.GetEnd(true).advance, LeastLetter(run));
  return {run.box.right - advance, run.box.right};
}

Extent FirstLetter(const CTextRun& run) {
  const double advance = std::max(run.GetEnd(false).advance, LeastLetter(run));
  return {run.box.left, run.box.left + advance};
}

bool CanHoldMarks(const CTextRun& run) {
  return !run.IsTurned() && !run.StartsWithPicture() && !run.LastStyle().picture &&
         !run.EndsWithSpace() && !run.IsAllMarks();
}

struct LetterEnds {
  CTextRun* ending = nullptr;    // the run whose last letter the marks lie over
  CTextRun* starting = nullptr;  // the run whose first letter they lie over
};

LetterEnds FindLetterEnds(const CTextLine& line, size_t index, const std::vector<bool>& taken) {
  const CTextRun& marks = *line.runs[index];
  const double x = marks.box.MiddleX();
  const double tolerance = marks.FirstStyle().size * kMarkTolerance;
  LetterEnds ends;
  const size_t end = std::min(line.runs.size(), index + kMaxLooks);
  for (size_t i = index > kMaxLooks ? index - kMaxLooks : 0; i < end; ++i) {
    CTextRun* run = line.runs[i];
    if (i == index || taken[i] || !CanHoldMarks(*run)) continue;
    if (LastLetter(*run).Holds(x, tolerance) && (!ends.ending || run->drawn > ends.ending->drawn))
      ends.ending = run;
    if (!run->StartsWithMark() && FirstLetter(*run).Holds(x, 0) &&
        (!ends.starting || run->drawn < ends.starting->drawn)) {
      ends.starting = run;
    }
  }
  return ends;
}

// The run whose last letter the marks at the start of `marks` lie over. Where they lie as much
// over the first letter of another run, as where a string goes on from the mark's own position,
// they belong to the letter drawn last before them, as a reader of the page's order takes them.
CTextRun* FindBase(const CTextRun& marks, const LetterEnds& ends) {
  const auto [ending, starting] = ends;
  if (!ending || !starting || starting == ending) return ending;
  // Of the two, the one drawn last before the marks; failing that, the one that ends there.
  const bool ending_before = ending->drawn < marks.drawn;
  const bool starting_before = starting->drawn < marks.drawn;
  if (starting_before && (!ending_before || starting->drawn > ending->drawn)) return nullptr;
  return ending;
}

// Marks that lie over the last letter of no run, but over a letter before the last of one, as
// where a word is drawn first and its marks after it, go after that letter: of the runs that hold
// one there, the one drawn last before the marks.
bool InsertIntoHolder(CTextLine* line, size_t index, const std::vector<bool>& taken) {
  const CTextRun& marks = *line->runs[index];
  const double x = marks.box.MiddleX();
  const double tolerance = marks.FirstStyle().size * kMarkTolerance;
  std::vector<CTextRun*> holders;
  const size_t end = std::min(line->runs.size(), index + kMaxLooks);
  for (size_t i = index > kMaxLooks ? index - kMaxLooks : 0; i < end; ++i) {
    CTextRun* run = line->runs[i];
    if (i == index || taken[i] || run->IsTurned() || run->StartsWithPicture()) continue;
    if (run->box.left < x && x < run->box.right) holders.push_back(run);
  }
  std::ranges::sort(holders, std::ranges::greater{}, [&](const CTextRun* run) {
    return std::pair(run->drawn < marks.drawn, run->drawn);
  });
  return std::ranges::any_of(holders,
                             [&](CTextRun* run) { return run->InsertMarks(marks, x, tolerance); });
}

}  // namespace

void Tool_PlaceMarks(CTextLine* line) {
  std::vector<size_t> marked;
  for (size_t i = 0; i < line->runs.size(); ++i) {
    if (line->runs[i]->StartsWithMark()) marked.push_back(i);
  }
  if (marked.empty()) return;
  // In the order they were drawn, so that the marks of one letter keep theirs.
  std::ranges::sort(marked, {}, [&](size_t i) { return line->runs[i]->drawn; });
  std::vector<bool> taken(line->runs.size());
  for (const size_t i : marked) {
    const LetterEnds ends = FindLetterEnds(*line, i, taken);
    if (CTextRun* base = FindBase(*line->runs[i], ends)) {
      base->AppendMarks(*line->runs[i]);
      taken[i] = true;
    } else if (!ends.ending) {
      taken[i] = InsertIntoHolder(line, i, taken);
    }
  }
  size_t kept = 0;
  for (size_t i = 0; i < line->runs.size(); ++i) {
    if (!taken[i]) line->runs[kept++] = line->runs[i];
  }
  line->runs.resize(kept);
}
