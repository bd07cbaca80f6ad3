#include "pdf/writer/metafile/rect_set.h"

#include <algorithm>
#include <map>

namespace {

constexpr size_t kMostSteps = 1 << 21;

using Corner = std::pair<int32_t, int32_t>;
using EdgeMap = std::multimap<Corner, Corner>;

bool Covers(EmfRegionMode mode, bool in_first, bool in_second) {
  switch (mode) {
    case EmfRegionMode::kAnd:
      return in_first && in_second;
    case EmfRegionMode::kOr:
      return in_first || in_second;
    case EmfRegionMode::kXor:
      return in_first != in_second;
    case EmfRegionMode::kDiff:
      return in_first && !in_second;
    default:
      return in_second;
  }
}

std::vector<int32_t> CombineSpans(std::span<const int32_t> first, std::span<const int32_t> second,
                                  EmfRegionMode mode) {
  std::vector<int32_t> result;
  for (size_t i = 0, j = 0; i < first.size() || j < second.size();) {
    const int32_t x = std::min(i < first.size() ? first[i] : INT32_MAX,
                               j < second.size() ? second[j] : INT32_MAX);
    i += i < first.size() && first[i] == x;
    j += j < second.size() && second[j] == x;
    if (Covers(mode, i % 2, j % 2) != (result.size() % 2 == 1)) result.push_back(x);
  }
  return result;
}

// Follows and removes the edges of one closed chain.
CRectSet::Outline TakeOutline(EdgeMap& edges) {
  CRectSet::Outline outline;
  // The least corner is never a collinear one.
  const Corner start = edges.begin()->first;
  Corner previous = start;
  for (Corner corner = start; outline.empty() || corner != start;) {
    const Corner next = edges.extract(corner).mapped();
    if (outline.empty() || (previous.first != next.first && previous.second != next.second)) {
      outline.push_back({1.0 * corner.first, 1.0 * corner.second});
    }
    previous = corner;
    corner = next;
  }
  return outline;
}

}  // namespace

CRectSet::CRectSet(std::span<const ImgRect> rects) {
  if (rects.size() > 1) {
    const size_t half = rects.size() / 2;
    *this = CRectSet(rects.first(half)).Combine(CRectSet(rects.subspan(half)), EmfRegionMode::kOr);
  } else if (!rects.empty() && !rects[0].IsEmpty()) {
    bands_ = {{rects[0].top, {rects[0].left, rects[0].right}}, {rects[0].bottom, {}}};
  }
}

CRectSet CRectSet::Combine(const CRectSet& other, EmfRegionMode mode) const {
  CRectSet result;
  std::span<const Band> rest[2] = {bands_, other.bands_};
  std::span<const int32_t> current[2];
  for (size_t steps = 0; steps <= kMostSteps && !(rest[0].empty() && rest[1].empty());) {
    const int32_t top = std::min(rest[0].empty() ? INT32_MAX : rest[0].front().top,
                                 rest[1].empty() ? INT32_MAX : rest[1].front().top);
    for (const size_t side : {0, 1}) {
      if (rest[side].empty() || rest[side].front().top != top) continue;
      current[side] = rest[side].front().spans;
      rest[side] = rest[side].subspan(1);
    }
    steps += current[0].size() + current[1].size();
    Spans spans = steps <= kMostSteps ? CombineSpans(current[0], current[1], mode) : Spans();
    if (result.bands_.empty() ? !spans.empty() : spans != result.bands_.back().spans) {
      result.bands_.push_back({top, std::move(spans)});
    }
  }
  return result;
}

std::vector<CRectSet::Outline> CRectSet::BuildOutlines() const {
  EdgeMap edges;
  std::span<const int32_t> above;
  int32_t above_top = 0;
  for (const auto& [y, spans] : bands_) {
    for (size_t i = 0; i < above.size(); i += 2) {
      edges.insert({{above[i], y}, {above[i], above_top}});
      edges.insert({{above[i + 1], above_top}, {above[i + 1], y}});
    }
    const Spans tops = CombineSpans(spans, above, EmfRegionMode::kDiff);
    for (size_t i = 0; i < tops.size(); i += 2) edges.insert({{tops[i], y}, {tops[i + 1], y}});
    const Spans ends = CombineSpans(above, spans, EmfRegionMode::kDiff);
    for (size_t i = 0; i < ends.size(); i += 2) edges.insert({{ends[i + 1], y}, {ends[i], y}});
    above = spans;
    above_top = y;
  }
  std::vector<Outline> outlines;
  while (!edges.empty()) outlines.push_back(TakeOutline(edges));
  return outlines;
}
