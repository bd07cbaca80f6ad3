#include <cwctype>

#include "tools-app/tools/text_export/layout/layout_passes.h"
#include "tools-app/tools/text_export/layout/shown_order.h"

namespace {

// An initial is set this many times as large as the text beside it, or more: two lines of it at
// the least.
constexpr double kInitialScale = 1.8;
// Of the initial's size: how far the text beside it starts from it, or runs into it.
constexpr double kInitialGap = 0.35;
constexpr double kInitialKern = 0.1;
// Of the size of the text beside it: the initial's baseline is that of a line beside it.
constexpr double kSharedBaseline = 0.3;
// A line beside the first stands this much of its size lower.
constexpr double kLineBelow = 0.8;
// Of a page that holds many large letters, as a chart of them or a title drawn a letter at a time,
// only so many are taken for initials.
constexpr size_t kMaxInitials = 64;

double Baseline(const CTextRun& run) { return run.GetEnd(false).point.y; }

// The marks that open a quotation, which may stand before an initial in its size.
constexpr WStringView kOpeningQuotes = W("\"'\u00AB\u2018\u201A\u201C\u201E\u2039");

bool IsQuotes(WStringView text) {
  return !text.empty() && text.find_first_not_of(kOpeningQuotes) == WStringView::npos;
}

// An initial written from the right stands right of its paragraph's first lines, which start
// right of it to the left.
bool ReadsFromRight(const CTextRun& run) {
  LetterDirections directions;
  directions.Count(run.Text());
  return directions.ReadFromRight();
}

// One letter or figure, after the marks that open a quotation, and before the blank that parts it
// from the next word where it is a word of its own ("A long time ago").
bool IsInitial(const CTextRun& run) {
  if (run.IsTurned() || run.IsCrosswise() || run.StartsWithPicture()) return false;
  WStringView text = run.Text();
  while (!text.empty() && Tool_IsBlank(text.back())) text.remove_suffix(1);
  if (text.size() > 1 && IsQuotes(text.substr(0, text.size() - 1)))
    text.remove_prefix(text.size() - 1);
  return text.size() == 1 &&
         (std::iswalpha(text[0]) || std::iswdigit(text[0]) || ReadsFromRight(run));
}

// The marks that open a quotation drawn on their own just before `initial`, in a size larger than
// the text's.
CTextRun** FindQuotesBefore(TextRuns* runs, const CTextRun& initial, double least,
                            bool from_right) {
  const double size = initial.FirstStyle().size;
  for (CTextRun*& run : *runs) {
    if (!run || run == &initial || run->IsTurned() || run->IsCrosswise() ||
        run->StartsWithPicture() || run->FirstStyle().size < least * kInitialScale ||
        !IsQuotes(run->Text())) {
      continue;
    }
    const double gap = from_right ? run->TrimmedLeft() - initial.TrimmedRight()
                                  : initial.TrimmedLeft() - run->TrimmedRight();
    if (gap >= -size * kInitialKern && gap <= size * kInitialGap &&
        std::abs(Baseline(*run) - Baseline(initial)) <= size * kSharedBaseline) {
      return &run;
    }
  }
  return nullptr;
}

// Whether `run` starts a line of smaller text just beside `initial`, right of it or, written from
// the right, left of it.
bool StandsBeside(const CTextRun& run, const CTextRun& initial, bool from_right) {
  if (&run == &initial || run.IsTurned() || run.IsCrosswise() || run.StartsWithPicture() ||
      run.IsAllSpace()) {
    return false;
  }
  const double size = initial.FirstStyle().size;
  const double gap = from_right ? initial.TrimmedLeft() - run.TrimmedRight()
                                : run.TrimmedLeft() - initial.TrimmedRight();
  return run.FirstStyle().size * kInitialScale <= size && gap >= -size * kInitialKern &&
         gap <= size * kInitialGap && run.box.top > Baseline(initial) &&
         run.box.bottom < initial.box.top;
}

// The first word of the paragraph that `initial` begins: the first of the highest line beside it,
// where a lower line beside it shares its baseline. Beside an initial raised above its line, the
// first word of that line; from the left the line's own gaps join them, but from the right the
// word would be measured by its own smaller blank, and so is taken here.
CTextRun* FindFirstWord(const TextRuns& runs, const CTextRun& initial, bool from_right) {
  CTextRun* first = nullptr;
  CTextRun* level = nullptr;  // the first word of the line on the initial's baseline
  const auto is_before = [&](const CTextRun& run, const CTextRun& other) {
    return from_right ? run.TrimmedRight() > other.TrimmedRight()
                      : run.TrimmedLeft() < other.TrimmedLeft();
  };
  for (CTextRun* run : runs) {
    if (!run || !StandsBeside(*run, initial, from_right)) continue;
    const double size = run->FirstStyle().size;
    const double rise = Baseline(*run) - Baseline(initial);
    if (std::abs(rise) <= size * kSharedBaseline && (!level || is_before(*run, *level)))
      level = run;
    if (rise < size * kLineBelow) continue;
    if (!first || Baseline(*run) > Baseline(*first) + size * kSharedBaseline ||
        (Baseline(*run) >= Baseline(*first) - size * kSharedBaseline && is_before(*run, *first))) {
      first = run;
    }
  }
  if (!level) return nullptr;
  return first || !from_right ? first : level;
}

}  // namespace

void Tool_JoinInitials(TextRuns* runs) {
  // A letter no larger than the smallest text by the scale of an initial is none, as the single
  // letters of most pages are; they are told so without a look at the page's other runs.
  double least = TextBox::kFarthest;
  for (const CTextRun* run : *runs) {
    if (!run->StartsWithPicture() && !run->IsAllSpace())
      least = std::min(least, run->FirstStyle().size);
  }
  size_t found = 0;
  bool joined = false;
  for (CTextRun*& initial : *runs) {
    if (!initial || initial->FirstStyle().size < least * kInitialScale || !IsInitial(*initial))
      continue;
    if (++found > kMaxInitials) break;
    const bool from_right = ReadsFromRight(*initial);
    CTextRun* word = FindFirstWord(*runs, *initial, from_right);
    if (!word) continue;
    if (CTextRun** quotes = FindQuotesBefore(runs, *initial, least, from_right)) {
      from_right ? initial->Append(**quotes) : initial->Prepend(**quotes);
      *quotes = nullptr;
    }
    from_right ? word->AppendInitial(*initial) : word->PrependInitial(*initial);
    initial = nullptr;
    joined = true;
  }
  if (joined) std::erase(*runs, nullptr);
}
