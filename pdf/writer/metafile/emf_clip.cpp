#include "pdf/writer/metafile/emf_clip.h"

#include <algorithm>

#include "base/checked_math.h"
#include "pdf/writer/canvas/canvas.h"

namespace {

// Beyond this the steps are merged into one region.
constexpr size_t kMostSteps = 256;

}  // namespace

CEmfClip::CEmfClip(const PdfwRect& area, const CPdfWriterMatrix& device_to_form)
    : area_(area), device_to_form_(device_to_form) {}

CEmfClip::Step CEmfClip::StepOf(CRectSet region) const {
  Step step{.rule = PdfwFillRule::kNonZero, .region = std::move(region)};
  step.path.SetTransform(device_to_form_);
  step.path.AddOutlines(step.region);
  return step;
}

// The device's axes are parallel to the form's.
CRectSet CEmfClip::RegionOf(const PdfwRect& box) const {
  const CPdfWriterMatrix& m = device_to_form_;
  const PdfwRect pixels =
      CPdfWriterMatrix{1 / m.a, 0, 0, 1 / m.d, -m.e / m.a, -m.f / m.d}.Apply(box);
  const ImgRect rect{RoundCast<int32_t>(pixels.left), RoundCast<int32_t>(pixels.bottom),
                     RoundCast<int32_t>(pixels.right), RoundCast<int32_t>(pixels.top)};
  return CRectSet({&rect, 1});
}

void CEmfClip::CombineRegion(const CRectSet& region, EmfRegionMode mode) {
  Combine(StepOf(region), mode);
}

void CEmfClip::CombinePath(CEmfPath path, PdfwFillRule rule, EmfRegionMode mode) {
  CRectSet region = RegionOf(path.Bounds());
  Combine({std::move(path), rule, std::move(region)}, mode);
}

void CEmfClip::Combine(Step step, EmfRegionMode mode) {
  if (mode < EmfRegionMode::kAnd || mode > EmfRegionMode::kCopy || meta_steps_ > kMostSteps) return;
  if (mode == EmfRegionMode::kCopy) Reset();
  if (mode == EmfRegionMode::kOr || mode == EmfRegionMode::kXor || steps_.size() >= kMostSteps) {
    CRectSet region = RegionOf(area_);
    for (const auto& earlier : std::span(steps_).subspan(meta_steps_)) {
      region = region.Combine(earlier->region,
                              earlier->excludes ? EmfRegionMode::kDiff : EmfRegionMode::kAnd);
    }
    Reset();
    step = StepOf(region.Combine(step.region, mode));
  } else if (mode == EmfRegionMode::kDiff) {
    step.excludes = true;
    step.rule = PdfwFillRule::kEvenOdd;
    step.path.SetTransform({});
    step.path.Rectangle(area_);
  }
  steps_.push_back(std::make_shared<const Step>(std::move(step)));
}

void CEmfClip::ApplyTo(CPdfCanvas& canvas, CEmfClip* applied) const {
  if (steps_ == applied->steps_) return;
  // PDF can only narrow a clip.
  if (std::ranges::mismatch(applied->steps_, steps_).in1 != applied->steps_.end()) {
    canvas.RestoreState();
    canvas.SaveState();
    applied->steps_.clear();
  }
  for (const auto& step : std::span(steps_).subspan(applied->steps_.size())) {
    step->path.Replay(canvas);
    // An empty clip is a square beside the form.
    if (!step->path.HasPath()) canvas.Rectangle({-20, -10, -10, -20});
    canvas.Clip(step->rule);
  }
  applied->steps_ = steps_;
}
