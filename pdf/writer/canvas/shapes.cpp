#include "pdf/writer/canvas/shapes.h"

#include <algorithm>
#include <cmath>

#include "pdf/writer/pdfw_errors.h"

namespace {

// Further turns would only repeat the same curves.
constexpr double kMaxSweep = 3 * 360;

class CEllipse {
 public:
  explicit CEllipse(const PdfwRect& rect)
      : center_(Geo_Center(rect)),
        radius_x_(std::abs(rect.Width()) / 2),
        radius_y_(std::abs(rect.Height()) / 2) {}

  // The point at the angle, moved along its tangent by `tangent` radii.
  PdfwPoint At(double degrees, double tangent = 0) const {
    const double cosine = Snap(std::cos(Geo_Radians(degrees)));
    const double sine = Snap(std::sin(Geo_Radians(degrees)));
    return {center_.x + radius_x_ * (cosine - tangent * sine),
            center_.y + radius_y_ * (sine + tangent * cosine)};
  }

  // At most a quarter turn.
  ErrCode AddCurve(CPdfPathBuilder& path, double start, double end) const {
    const double handle = 4.0 / 3 * std::tan(Geo_Radians(end - start) / 4);
    return path.CurveTo(At(start, handle), At(end, -handle), At(end));
  }

 private:
  // Makes right angles exact.
  static double Snap(double value) { return std::abs(value) < 1e-12 ? 0 : value; }

  PdfwPoint center_;
  double radius_x_;
  double radius_y_;
};

PdfwRect SquareAround(PdfwPoint center, double radius) {
  return {center.x - radius, center.y + radius, center.x + radius, center.y - radius};
}

}  // namespace

ErrCode Cnv_EllipticArc(CPdfPathBuilder& path, const PdfwRect& rect, double start, double end,
                        bool move) {
  if (rect.IsFlat() || !std::isfinite(end - start)) return kErrWrtInvalidArgument;
  if (start == end) return kOk;
  double sweep = end - start;
  if (std::abs(sweep) > kMaxSweep) sweep = std::fmod(sweep, 360) + std::copysign(720, sweep);
  start = std::fmod(start, 360);

  const CEllipse ellipse(rect);
  if (move || !path.HasPath()) path.MoveTo(ellipse.At(start));
  RETURN_IF_FAILED(path.LineTo(ellipse.At(start)));
  while (sweep != 0) {
    const double step = std::clamp(sweep, -90.0, 90.0);
    RETURN_IF_FAILED(ellipse.AddCurve(path, start, start + step));
    start += step;
    sweep -= step;
  }
  return kOk;
}

ErrCode Cnv_Arc(CPdfPathBuilder& path, PdfwPoint center, double radius, double start, double end) {
  return Cnv_EllipticArc(path, SquareAround(center, radius), start, end, false);
}

ErrCode Cnv_Ellipse(CPdfPathBuilder& path, const PdfwRect& rect) {
  const bool mirrored = (rect.Width() < 0) != (rect.Height() < 0);
  const double start = rect.Width() < 0 ? 180 : 0;
  return Cnv_EllipticArc(path, rect, start, start + (mirrored ? -360 : 360), true);
}

ErrCode Cnv_Pie(CPdfPathBuilder& path, const PdfwRect& rect, double start, double end) {
  if (rect.IsFlat()) return kErrWrtInvalidArgument;
  path.MoveTo(Geo_Center(rect));
  RETURN_IF_FAILED(Cnv_EllipticArc(path, rect, start, end, false));
  return path.LineTo(Geo_Center(rect));
}

ErrCode Cnv_RoundRect(CPdfPathBuilder& path, const PdfwRect& rect, PdfwSize corner) {
  const PdfwRect box = Geo_Normalize(rect);
  const double width = std::min(std::abs(corner.width), box.Width());
  const double height = std::min(std::abs(corner.height), box.Height());
  if (width == 0 || height == 0) return path.Rectangle(box);

  const PdfwPoint origins[] = {{box.right - width, box.bottom},
                               {box.right - width, box.top - height},
                               {box.left, box.top - height},
                               {box.left, box.bottom}};
  path.MoveTo({box.left + width / 2, box.bottom});
  double angle = -90;
  for (const auto [x, y] : origins) {
    RETURN_IF_FAILED(
        Cnv_EllipticArc(path, {x, y + height, x + width, y}, angle, angle + 90, false));
    angle += 90;
  }
  return kOk;
}

ErrCode Cnv_Polyline(CPdfPathBuilder& path, std::span<const PdfwPoint> points, bool move_first) {
  if (points.empty()) return kErrWrtInvalidArgument;
  if (move_first) path.MoveTo(points.front());
  for (const PdfwPoint point : points) path.LineTo(point);
  return kOk;
}

ErrCode Cnv_PolyBezier(CPdfPathBuilder& path, std::span<const PdfwPoint> points) {
  if (points.empty() || points.size() % 3 != 0) return kErrWrtInvalidArgument;
  for (size_t i = 0; i < points.size(); i += 3) {
    RETURN_IF_FAILED(path.CurveTo(points[i], points[i + 1], points[i + 2]));
  }
  return kOk;
}
