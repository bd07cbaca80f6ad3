#pragma once

#include "pdf/writer/canvas/path_builder.h"

class CRectSet;

// A path that is kept until it is known how it is painted.
class CEmfPath final : public CPdfPathBuilder {
 public:
  // Maps the points that are added from now on.
  void SetTransform(const CPdfWriterMatrix& transform) { transform_ = transform; }

  bool HasPath() const override { return !segments_.empty(); }
  void MoveTo(PdfwPoint point) override { Add(Kind::kMove, {point}); }
  ErrCode LineTo(PdfwPoint point) override { return Extend(Kind::kLine, {point}); }
  ErrCode CurveTo(PdfwPoint control1, PdfwPoint control2, PdfwPoint end) override {
    return Extend(Kind::kCurve, {control1, control2, end});
  }
  ErrCode Rectangle(const PdfwRect& rect) override;
  void ClosePath() override;

  // Goes on with the open figure if that ends at the point, and starts one there otherwise.
  void ContinueFrom(PdfwPoint point);
  void AddOutlines(const CRectSet& region);
  void Clear();

  // The last point that was added, as it was given.
  PdfwPoint LastPoint() const { return last_point_; }
  // Of the mapped points.
  PdfwRect Bounds() const;
  void Replay(CPdfPathBuilder& target) const;

 private:
  enum class Kind : uint8_t { kMove, kLine, kCurve, kClose };

  void Add(Kind kind, std::initializer_list<PdfwPoint> points);
  ErrCode Extend(Kind kind, std::initializer_list<PdfwPoint> points);

  CPdfWriterMatrix transform_;
  std::vector<Kind> segments_;
  std::vector<PdfwPoint> points_;
  PdfwPoint last_point_;
};
