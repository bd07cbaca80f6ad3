#include "pdf/writer/metafile/emf_idioms.h"

#include <algorithm>

#include "pdf/writer/metafile/emf_bitmap.h"

namespace {

// The records from one change of the mix mode up to the next.
struct Stretch {
  EmfMixMode mode;
  std::span<EmfRecord> records;

  uint32_t Count(EmfType type) const {
    return static_cast<uint32_t>(std::ranges::count(records, type, &EmfRecord::type));
  }
};

// Leaves out the stretches in which nothing can show.
std::vector<Stretch> SplitByMixMode(std::span<EmfRecord> records) {
  std::vector<Stretch> stretches;
  for (auto start = std::ranges::find(records, EmfType::kSetRop2, &EmfRecord::type);
       start != records.end();) {
    const auto end =
        std::ranges::find(start + 1, records.end(), EmfType::kSetRop2, &EmfRecord::type);
    const auto mode = static_cast<EmfMixMode>(start->Fields().U32());
    if (mode != EmfMixMode::kNop && end - start > 1) stretches.push_back({mode, {start, end}});
    start = end;
  }
  return stretches;
}

bool MarkPolygonIdiom(const Stretch& first, const Stretch& shape, const Stretch& second) {
  uint32_t shapes = 0;
  if (first.mode == EmfMixMode::kNotXor && shape.mode == EmfMixMode::kCopy) {
    shapes = 1;
  } else if (first.mode == EmfMixMode::kXor && shape.mode == EmfMixMode::kMask) {
    shapes = shape.Count(EmfType::kPolygon16) + shape.Count(EmfType::kPolyPolygon16);
  }
  uint32_t polygons = first.Count(EmfType::kPolygon16);
  if (shapes == 0 || polygons == 0 || second.mode != first.mode ||
      second.Count(EmfType::kPolygon16) < polygons) {
    return false;
  }
  for (EmfRecord& record : first.records) record.dropped |= record.type == EmfType::kPolygon16;
  shape.records.front().clip_shapes = shapes;
  for (EmfRecord& record : second.records) {
    if (record.type == EmfType::kPolygon16 && --polygons == 0) record.ends_clip = true;
  }
  return true;
}

void MarkPolygonIdioms(std::span<EmfRecord> records) {
  std::vector<Stretch> stretches = SplitByMixMode(records);
  // A program may return to the plain mode between the shape and the second painting.
  for (size_t i = 0; i + 2 < stretches.size(); ++i) {
    const bool returns = stretches[i + 2].mode == EmfMixMode::kCopy && i + 3 < stretches.size();
    const size_t second = i + (returns ? 3 : 2);
    if (MarkPolygonIdiom(stretches[i], stretches[i + 1], stretches[second])) i = second;
  }
}

// `between` holds the records that separate the two pictures.
void MarkPictureIdiom(EmfRecord& first, std::span<EmfRecord> between, EmfRecord& second) {
  const auto mask = std::ranges::find_if(between, [](const EmfRecord& record) {
    return record.type == EmfType::kSetRop2 &&
           static_cast<EmfMixMode>(record.Fields().U32()) == EmfMixMode::kMask;
  });
  if (std::ranges::find(mask, between.end(), EmfType::kFillPath, &EmfRecord::type) ==
      between.end()) {
    return;
  }
  const std::optional<EmfBlit> one = Emf_ReadBlit(first);
  const std::optional<EmfBlit> other = Emf_ReadBlit(second);
  if (!one || !other || first.ends_clip || one->target != other->target ||
      one->operation != EmfRop3::kSourceInvert || other->operation != EmfRop3::kSourceInvert) {
    return;
  }
  first.dropped = true;
  mask->clip_shapes = 1;
  second.ends_clip = true;
}

}  // namespace

void Emf_MarkRasterIdioms(std::span<EmfRecord> records) {
  MarkPolygonIdioms(records);
  EmfRecord* previous = nullptr;
  for (EmfRecord& record : records) {
    if (record.type != EmfType::kStretchDiBits) continue;
    if (previous) MarkPictureIdiom(*previous, {previous + 1, &record}, record);
    previous = &record;
  }
}
