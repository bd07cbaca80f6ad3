#include <algorithm>
#include <cmath>
#include <cwctype>
#include <map>
#include <tuple>
#include <vector>

#include "tools-app/tools/text_export/layout/layout_passes.h"
#include "tools-app/tools/text_export/layout/shown_order.h"

namespace {

// A stamp drawn upright is this many times as large as the text it lies over, or more.
constexpr double kStampScale = 1.5;
// Of the smaller box's width and of the text's height: how far a stamp lies over the text.
constexpr double kOverWidth = 0.3;
constexpr double kOverHeight = 0.5;
// Of the stamp's size: the words of one stamp stand on one baseline, a few spaces apart at most.
constexpr double kSameBaseline = 0.1;
constexpr double kMostStampGap = 1.5;
// Of the stamp's size: how far from a stamp the text beside it may stand.
constexpr double kMostGapBeside = 2;
// A page of very many large words over small text is no page of stamps.
constexpr size_t kMaxCandidates = 128;

// How a run's text is drawn: upright, or turned round, mirrored or flipped, each along the page,
// or turned a quarter, up or down the page.
enum class Facing { kUpright, kTurnedRound, kMirrored, kFlipped, kQuarterTurned, kAcross };

Facing FacingOf(const CTextRun& run) {
  const PlacementMatrix& m = run.GetEnd(false).matrix;
  if (std::abs(m[0]) <= std::abs(m[1]) * kSameBaseline &&
      std::abs(m[3]) <= std::abs(m[2]) * kSameBaseline) {
    return Facing::kQuarterTurned;
  }
  if (std::abs(m[1]) > std::abs(m[0]) * kSameBaseline ||
      std::abs(m[2]) > std::abs(m[3]) * kSameBaseline) {
    return Facing::kAcross;
  }
  if (m[0] > 0) return m[3] > 0 ? Facing::kUpright : Facing::kFlipped;
  return m[3] > 0 ? Facing::kMirrored : Facing::kTurnedRound;
}

bool CountsAsText(const CTextRun& run) {
  return !run.StartsWithPicture() && !run.IsAllSpace() && !run.StartsWithMark() &&
         !run.IsCrosswise() && !run.BesideInitial();
}

// The size of most of the page's upright text.
double CommonSize(const TextRuns& runs) {
  std::map<double, size_t> sizes;
  for (const CTextRun* run : runs) {
    if (CountsAsText(*run) && FacingOf(*run) == Facing::kUpright)
      sizes[run->FirstStyle().size] += run->Text().size();
  }
  const auto most =
      std::ranges::max_element(sizes, {}, [](const auto& size) { return size.second; });
  return most == sizes.end() ? 0 : most->first;
}

// A single letter or figure, as a stamp may be; a large sign or bracket of a formula is none.
bool IsLetterOrFigure(WStringView text) {
  if (text.size() != 1) return false;
  LetterDirections directions;
  directions.Count(text);
  return std::iswalnum(text[0]) || directions.ReadFromRight();
}

// A word drawn otherwise than the text, or larger, which may be a stamp.
bool MayBeStamp(const CTextRun& run, double common_size) {
  if (!CountsAsText(run) || (run.Text().size() < 2 && !IsLetterOrFigure(run.Text()))) return false;
  const Facing facing = FacingOf(run);
  return facing != Facing::kAcross &&
         (facing != Facing::kUpright || run.FirstStyle().size >= common_size * kStampScale);
}

// The box of a stamp: one turned a quarter reaches along its baseline from its first end to its
// last, which its box, as high as its letters, does not show.
TextBox ExtentOf(const CTextRun& stamp) {
  TextBox box = stamp.box;
  if (FacingOf(stamp) != Facing::kQuarterTurned) return box;
  const double first = stamp.GetEnd(false).point.y;
  const double last = stamp.GetEnd(true).point.y;
  box.top = std::max({box.top, first, last});
  box.bottom = std::min({box.bottom, first, last});
  return box;
}

bool LiesOver(const CTextRun& stamp, const CTextRun& text) {
  if (&stamp == &text || !CountsAsText(text) || FacingOf(text) != Facing::kUpright) return false;
  if (FacingOf(stamp) == Facing::kUpright &&
      stamp.FirstStyle().size < text.FirstStyle().size * kStampScale) {
    return false;
  }
  const TextBox a = ExtentOf(stamp);
  const TextBox& b = text.box;
  const double wide = std::min(a.right, b.right) - std::max(a.left, b.left);
  const double high = std::min(a.top, b.top) - std::max(a.bottom, b.bottom);
  return wide > kOverWidth * std::min(a.Width(), b.Width()) && high > kOverHeight * b.Height();
}

// Whether a stamp drawn otherwise than upright stands between the upright text on its two sides,
// each no further than twice its size from it, as in the gutter between two columns: among their
// lines it would bar the gutter.
bool LiesBetween(const CTextRun& stamp, const TextRuns& runs) {
  if (FacingOf(stamp) == Facing::kUpright) return false;
  const TextBox a = ExtentOf(stamp);
  const double reach = stamp.FirstStyle().size * kMostGapBeside;
  bool left = false;
  bool right = false;
  for (const CTextRun* text : runs) {
    if (!text || text == &stamp || !CountsAsText(*text) || FacingOf(*text) != Facing::kUpright)
      continue;
    const TextBox& b = text->box;
    const double high = std::min(a.top, b.top) - std::max(a.bottom, b.bottom);
    if (high <= kOverHeight * b.Height()) continue;
    left = left || (b.right <= a.left + kOverWidth * a.Width() && a.left - b.right <= reach);
    right = right || (b.left >= a.right - kOverWidth * a.Width() && b.left - a.right <= reach);
    if (left && right) return true;
  }
  return false;
}

// Whether `next` is a word of the same stamp as `stamp`, after it along its baseline.
bool Continues(const CTextRun& stamp, const CTextRun& next) {
  if (&stamp == &next || stamp.IsTurned() || !CountsAsText(next) ||
      FacingOf(next) != FacingOf(stamp))
    return false;
  const double size = stamp.LastStyle().size;
  if (std::abs(next.FirstStyle().size - size) > size * kSameBaseline) return false;
  const double shift = next.GetEnd(false).point.y - stamp.GetEnd(true).point.y;
  const double gap = next.TrimmedLeft() - stamp.TrimmedRight();
  return std::abs(shift) <= size * kSameBaseline && gap >= -size * kSameBaseline &&
         gap <= size * kMostStampGap;
}

// Whether the page has text of more than one facing, or of sizes far apart: most pages have
// neither, and are told so at a glance. With `all`, of every run, text or not: where they have
// neither, the runs that count as text have neither too, and need not be asked whether they do.
bool MayHoldStamps(const TextRuns& runs, bool all) {
  double least = TextBox::kFarthest;
  double largest = 0;
  for (const CTextRun* run : runs) {
    if (!all && !CountsAsText(*run)) continue;
    const Facing facing = FacingOf(*run);
    if (facing != Facing::kUpright && facing != Facing::kAcross) return true;
    least = std::min(least, run->FirstStyle().size);
    largest = std::max(largest, run->FirstStyle().size);
  }
  return largest >= least * kStampScale;
}

// Where a reader of the stamp finds it: how high it stands as its own up points, and how far along
// its baseline.
std::pair<double, double> PlaceAlong(const CTextRun& stamp) {
  const PlacementMatrix& m = stamp.GetEnd(false).matrix;
  const auto point = stamp.GetEnd(false).point;
  const double up = std::hypot(m[2], m[3]);
  const double along = std::hypot(m[0], m[1]);
  return {(point.x * m[2] + point.y * m[3]) / (up > 0 ? up : 1),
          (point.x * m[0] + point.y * m[1]) / (along > 0 ? along : 1)};
}

// The stamps from `first` on, those of one facing together in the order that the first of each
// facing was found, each facing's from their top down, as their own up points, and along their
// baselines: a stamp turned round shows its first line lowest on the page.
void OrderAsRead(TextRuns* stamps, size_t first) {
  if (stamps->size() - first < 2) return;
  std::vector<Facing> facings;
  struct Keyed {
    size_t group;
    double height;
    double along;
    CTextRun* stamp;
  };
  std::vector<Keyed> keyed;
  for (size_t i = first; i < stamps->size(); ++i) {
    CTextRun* stamp = (*stamps)[i];
    const Facing facing = FacingOf(*stamp);
    auto group = std::ranges::find(facings, facing);
    if (group == facings.end()) group = facings.insert(facings.end(), facing);
    const auto [height, along] = PlaceAlong(*stamp);
    keyed.push_back({static_cast<size_t>(group - facings.begin()), -height, along, stamp});
  }
  std::ranges::stable_sort(keyed, {},
                           [](const Keyed& k) { return std::tie(k.group, k.height, k.along); });
  for (size_t i = 0; i < keyed.size(); ++i) (*stamps)[first + i] = keyed[i].stamp;
}

}  // namespace

void Tool_TakeStampsOverText(TextRuns* runs, TextRuns* stamps, WordSpaceMode mode) {
  if (!MayHoldStamps(*runs, true) || !MayHoldStamps(*runs, false)) return;
  const double common_size = CommonSize(*runs);
  size_t candidates = 0;
  TextRuns found;
  for (CTextRun*& run : *runs) {
    if (!MayBeStamp(*run, common_size)) continue;
    if (++candidates > kMaxCandidates) break;
    const bool is_over =
        std::ranges::any_of(
            *runs, [&](const CTextRun* other) { return other && LiesOver(*run, *other); }) ||
        LiesBetween(*run, *runs);
    if (!is_over) continue;
    found.push_back(run);
    run = nullptr;
  }
  if (found.empty()) return;
  // The words of a stamp beside those that lie over the text go with them.
  for (bool grew = true; grew;) {
    grew = false;
    for (CTextRun*& run : *runs) {
      if (!run || std::ranges::none_of(found, [&](const CTextRun* stamp) {
            return Continues(*stamp, *run) || Continues(*run, *stamp);
          })) {
        continue;
      }
      found.push_back(run);
      run = nullptr;
      grew = true;
    }
  }
  std::erase(*runs, nullptr);
  std::ranges::sort(found, {}, [](const CTextRun* run) { return run->box.left; });
  const size_t first_new = stamps->size();
  for (CTextRun* word : found) {
    const auto stamp = std::ranges::find_if(
        *stamps, [&](const CTextRun* stamp) { return Continues(*stamp, *word); });
    if (stamp == stamps->end()) {
      stamps->push_back(word);
    } else {
      (*stamp)->JoinWith(*word, false, mode);
    }
  }
  OrderAsRead(stamps, first_new);
}
