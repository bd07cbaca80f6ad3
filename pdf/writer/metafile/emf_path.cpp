#include "pdf/writer/metafile/emf_path.h"

#include <algorithm>

#include "pdf/writer/canvas/shapes.h"
#include "pdf/writer/metafile/rect_set.h"
#include "pdf/writer/pdfw_errors.h"

void CEmfPath::Add(Kind kind, std::initializer_list<PdfwPoint> points) {
  segments_.push_back(kind);
  for (const PdfwPoint point : points) points_.push_back(transform_.Apply(last_point_ = point));
}

ErrCode CEmfPath::Extend(Kind kind, std::initializer_list<PdfwPoint> points) {
  if (!HasPath()) return kErrWrtNoPath;
  Add(kind, points);
  return kOk;
}

ErrCode CEmfPath::Rectangle(const PdfwRect& rect) {
  MoveTo({rect.left, rect.top});
  LineTo({rect.left, rect.bottom});
  LineTo({rect.right, rect.bottom});
  LineTo({rect.right, rect.top});
  ClosePath();
  return kOk;
}

void CEmfPath::ClosePath() {
  if (HasPath() && segments_.back() != Kind::kClose) Add(Kind::kClose, {});
}

void CEmfPath::ContinueFrom(PdfwPoint point) {
  if (!HasPath() || segments_.back() == Kind::kClose || points_.back() != transform_.Apply(point)) {
    MoveTo(point);
  }
}

void CEmfPath::AddOutlines(const CRectSet& region) {
  for (const CRectSet::Outline& outline : region.BuildOutlines()) {
    Cnv_Polyline(*this, outline, true);
    ClosePath();
  }
}

void CEmfPath::Clear() {
  segments_.clear();
  points_.clear();
}

PdfwRect CEmfPath::Bounds() const {
  if (points_.empty()) return {};
  const auto [left, right] = std::ranges::minmax(points_, {}, &PdfwPoint::x);
  const auto [bottom, top] = std::ranges::minmax(points_, {}, &PdfwPoint::y);
  return {left.x, top.y, right.x, bottom.y};
}

void CEmfPath::Replay(CPdfPathBuilder& target) const {
  auto point = points_.begin();
  for (const Kind kind : segments_) {
    switch (kind) {
      case Kind::kMove:
        target.MoveTo(*point++);
        break;
      case Kind::kLine:
        target.LineTo(*point++);
        break;
      case Kind::kCurve:
        target.CurveTo(point[0], point[1], point[2]);
        point += 3;
        break;
      case Kind::kClose:
        target.ClosePath();
        break;
    }
  }
}
