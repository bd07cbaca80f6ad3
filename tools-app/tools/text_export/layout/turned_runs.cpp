#include <cmath>
#include <map>
#include <numbers>
#include <utility>

#include "base/checked_math.h"
#include "tools-app/tools/text_export/layout/layout_passes.h"

namespace {

// A heap of runs on one spot is not text that anybody reads.
constexpr size_t kMaxCandidates = 512;

// The sine of the largest angle between two baselines that continue each other.
constexpr double kLevelBaselines = 0.05;

// Of one size and along one baseline: a stamp set at a slant over a line continues none of it.
bool AreAlike(const PlacementMatrix& own, const PlacementMatrix& other) {
  const double cross = own[0] * other[1] - own[1] * other[0];
  const double lengths = std::hypot(own[0], own[1]) * std::hypot(other[0], other[1]);
  if (!(std::abs(cross) <= kLevelBaselines * lengths)) return false;
  double difference = 0;
  double size = 0;
  for (size_t i = 0; i < 4; ++i) {
    difference += (own[i] - other[i]) * (own[i] - other[i]);
    size += other[i] * other[i];
  }
  return difference < size / 2;
}

// Finds partners through a grid of the runs' ends, whose cells are as large as the farthest reach.
class CTurnedRunJoiner {
 public:
  CTurnedRunJoiner(TextRuns* runs, double reach) : runs_(*runs), cell_size_(std::max(reach, 1.0)) {
    for (size_t i = 0; i < runs_.size(); ++i) {
      if (!runs_[i]->StartsWithPicture()) List(i);
    }
  }

  void JoinAll() {
    for (size_t i = 0; i < runs_.size(); ++i) {
      CTextRun* run = runs_[i];
      if (!run || !run->IsTurned()) continue;
      for (const bool at_end : {true, false}) {
        while (Extend(i, at_end)) {
        }
      }
      run->box.bottom = run->box.top - run->LargestSize();
      List(i);
    }
    std::erase(runs_, nullptr);
  }

 private:
  using Cell = std::pair<int64_t, int64_t>;

  struct Partner {
    size_t index;
    double distance;
  };

  Cell CellOf(TextPoint point) const {
    return {ClampCast<int32_t>(std::floor(point.x / cell_size_)),
            ClampCast<int32_t>(std::floor(point.y / cell_size_))};
  }

  void List(size_t index) {
    for (const bool last : {false, true}) {
      auto& cell = grid_[last][CellOf(runs_[index]->GetEnd(last).point)];
      if (cell.size() < kMaxCandidates) cell.push_back(index);
    }
  }

  std::optional<Partner> FindPartner(size_t own, bool at_end, double reach) const {
    const CTextRun::End& end = runs_[own]->GetEnd(at_end);
    const auto [x, y] = CellOf(end.point);
    std::optional<Partner> best;
    for (int i = 0; i < 9; ++i) {
      const auto cell = grid_[!at_end].find({x + i % 3 - 1, y + i / 3 - 1});
      if (cell == grid_[!at_end].end()) continue;
      for (const size_t index : cell->second) {
        if (index == own || !runs_[index]) continue;
        const CTextRun::End& other = runs_[index]->GetEnd(!at_end);
        const double distance = end.point.DistanceTo(other.point);
        if (distance <= reach && AreAlike(end.matrix, other.matrix) &&
            (!best || std::pair(distance, index) < std::pair(best->distance, best->index))) {
          best = {index, distance};
        }
      }
    }
    return best;
  }

  bool Extend(size_t index, bool at_end) {
    CTextRun& run = *runs_[index];
    const double size = (at_end ? run.LastStyle() : run.FirstStyle()).size;
    const auto partner = FindPartner(index, at_end, size);
    if (!partner) return false;
    CTextRun& other = *std::exchange(runs_[partner->index], nullptr);
    CTextRun& front = at_end ? run : other;
    if (partner->distance >= size * kTextSpaceWidth && !front.EndsWithSpace())
      front.AppendSpaces(1);
    at_end ? run.Append(other) : run.Prepend(other);
    return true;
  }

  TextRuns& runs_;
  double cell_size_;
  std::map<Cell, std::vector<size_t>> grid_[2];  // of the starts, and of the ends
};

// Of a quarter turn: slighter turns are a page set a little awry.
constexpr double kLeastSlant = 5.0 / 90;

}  // namespace

bool Tool_IsSlanted(const CTextRun& run) {
  if (!run.IsTurned() || run.StartsWithPicture()) return false;
  const PlacementMatrix& matrix = run.GetEnd(false).matrix;
  const double quarters = std::atan2(matrix[1], matrix[0]) / (std::numbers::pi / 2);
  const double off = std::abs(quarters - std::round(quarters));
  return off >= kLeastSlant;
}

void Tool_JoinTurnedRuns(TextRuns* runs) {
  double reach = 0;
  for (const CTextRun* run : *runs) {
    if (run->IsTurned()) reach = std::max(reach, run->LargestSize());
  }
  if (reach > 0) CTurnedRunJoiner(runs, reach).JoinAll();
}
