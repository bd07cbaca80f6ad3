#pragma once

#include "imaging/core/iqv_types.h"
#include "pdf/writer/metafile/emf_types.h"
#include "pdf/writer/pdfw_types.h"

// A union of rectangles with y growing downwards, held as horizontal bands. A set that would take
// millions of steps to work out is cut short.
class CRectSet {
 public:
  using Outline = std::vector<PdfwPoint>;

  CRectSet() = default;
  // The rectangles may overlap; empty ones are ignored.
  explicit CRectSet(std::span<const ImgRect> rects);

  CRectSet Combine(const CRectSet& other, EmfRegionMode mode) const;
  // Closed polygons without collinear corners. Holes run against the outer boundaries.
  std::vector<Outline> BuildOutlines() const;

 private:
  // Where the covered stretches start and end, in turn.
  using Spans = std::vector<int32_t>;

  // Each band reaches down to the next; the last one is empty.
  struct Band {
    int32_t top;
    Spans spans;
  };

  std::vector<Band> bands_;
};
