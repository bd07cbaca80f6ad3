#include "pdf/writer/geometry.h"

#include <algorithm>
#include <cmath>

CPdfWriterMatrix& CPdfWriterMatrix::Concat(const CPdfWriterMatrix& other) {
  const PdfwPoint origin = other.Apply(PdfwPoint{e, f});
  return *this = {a * other.a + b * other.c,
                  a * other.b + b * other.d,
                  c * other.a + d * other.c,
                  c * other.b + d * other.d,
                  origin.x,
                  origin.y};
}

CPdfWriterMatrix& CPdfWriterMatrix::PreMultiply(const CPdfWriterMatrix& other) {
  return *this = CPdfWriterMatrix(other).Concat(*this);
}

PdfwPoint CPdfWriterMatrix::Apply(PdfwPoint point) const {
  return {a * point.x + c * point.y + e, b * point.x + d * point.y + f};
}

PdfwRect CPdfWriterMatrix::Apply(const PdfwRect& rect) const {
  const PdfwPoint first = Apply(PdfwPoint{rect.left, rect.top});
  PdfwRect box{first.x, first.y, first.x, first.y};
  for (const double x : {rect.left, rect.right}) {
    for (const double y : {rect.top, rect.bottom}) {
      const PdfwPoint corner = Apply(PdfwPoint{x, y});
      box = {std::min(box.left, corner.x), std::max(box.top, corner.y),
             std::max(box.right, corner.x), std::min(box.bottom, corner.y)};
    }
  }
  return box;
}

PdfwPoint Geo_Center(const PdfwRect& rect) {
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

PdfwRect Geo_Normalize(const PdfwRect& rect) { return CPdfWriterMatrix().Apply(rect); }

double Geo_AngleFromCenter(const PdfwRect& rect, PdfwPoint point) {
  const PdfwPoint center = Geo_Center(rect);
  const double dx = point.x - center.x;
  const double dy = point.y - center.y;
  if (dx == 0) return dy >= 0 ? 90 : -90;
  if (dy == 0) return dx > 0 ? 0 : 180;
  return std::atan2(dy, dx) / Geo_Radians(1);
}

PdfwSize Geo_FitSize(PdfwSize size, PdfwSize box) {
  const double across = size.width / box.width;
  const double down = size.height / box.height;
  if (across >= down) return {box.width, size.height / across};
  return {size.width / down, box.height};
}

CPdfWriterMatrix Geo_MapOnto(PdfwSize size, const PdfwRect& rect) {
  return {rect.Width() / size.width, 0, 0, rect.Height() / size.height, rect.left, rect.bottom};
}
