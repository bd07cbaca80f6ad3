#include "pdf/objects/model/matrix.h"

#include <algorithm>

std::optional<PdfRect> PdfRect::From(const CPdfObject& value) {
  const CPdfArray* array = value.AsArray();
  const auto numbers = array && array->size() == 4 ? array->GetNumbers() : std::nullopt;
  if (!numbers) return std::nullopt;
  return PdfRect{(*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]};
}

PdfRect PdfRect::Normalised() const {
  return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

PdfRect PdfRect::Union(const PdfRect& other) const {
  return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1),
          std::max(y1, other.y1)};
}

void CPdfMatrix::Multiply(const CPdfMatrix& other) {
  *this = {a * other.a + b * other.c,           a * other.b + b * other.d,
           c * other.a + d * other.c,           c * other.b + d * other.d,
           e * other.a + f * other.c + other.e, e * other.b + f * other.d + other.f};
}

void CPdfMatrix::Concat(const CPdfMatrix& other) {
  CPdfMatrix product = other;
  product.Multiply(*this);
  *this = product;
}

bool CPdfMatrix::Invert() {
  const double det = a * d - b * c;
  if (det == 0) return false;
  *this = {d / det, -b / det, -c / det, a / det, (c * f - d * e) / det, (b * e - a * f) / det};
  return true;
}

PdfRect CPdfMatrix::TransformRect(const PdfRect& rect) const {
  const auto diagonal = [&](double y_start, double y_end) {
    return PdfRect{a * rect.x0 + c * y_start + e, b * rect.x0 + d * y_start + f,
                   a * rect.x1 + c * y_end + e, b * rect.x1 + d * y_end + f}
        .Normalised();
  };
  return diagonal(rect.y0, rect.y1).Union(diagonal(rect.y1, rect.y0));
}
