#pragma once

#include <memory>

#include "pdf/writer/metafile/emf_path.h"
#include "pdf/writer/metafile/rect_set.h"

class CPdfCanvas;

// A clip as the paths that it is the intersection of. Copies share the paths.
class CEmfClip {
 public:
  // `area` is the form's box.
  CEmfClip(const PdfwRect& area, const CPdfWriterMatrix& device_to_form);

  // In device pixels.
  void CombineRegion(const CRectSet& region, EmfRegionMode mode);
  // On the form. Where it is united with something, a path counts as its bounding box.
  void CombinePath(CEmfPath path, PdfwFillRule rule, EmfRegionMode mode);
  // Back to the meta region.
  void Reset() { steps_.resize(meta_steps_); }
  // What clips now can no longer be widened.
  void SetMetaRegion() { meta_steps_ = steps_.size(); }

  // Makes the canvas, whose current "q" level clips as `applied` says, clip like this.
  void ApplyTo(CPdfCanvas& canvas, CEmfClip* applied) const;

 private:
  struct Step {
    CEmfPath path;
    PdfwFillRule rule;
    CRectSet region;
    bool excludes;
  };

  void Combine(Step step, EmfRegionMode mode);
  Step StepOf(CRectSet region) const;
  CRectSet RegionOf(const PdfwRect& box) const;

  PdfwRect area_;
  CPdfWriterMatrix device_to_form_;
  std::vector<std::shared_ptr<const Step>> steps_;
  size_t meta_steps_ = 0;
};
