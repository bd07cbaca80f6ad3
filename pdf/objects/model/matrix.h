#pragma once

#include "pdf/objects/model/array.h"

struct PdfRect {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  // Empty unless the value is an array of four numbers.
  static std::optional<PdfRect> From(const CPdfObject& value);

  double Width() const { return x1 - x0; }
  double Height() const { return y1 - y0; }
  PdfRect Normalised() const;
  // Of two normalised rectangles.
  PdfRect Union(const PdfRect& other) const;
  CPdfArray ToArray() const { return CPdfArray::OfReals({x0, y0, x1, y1}); }
};

// Maps (x, y) to (a x + c y + e, b x + d y + f).
struct CPdfMatrix {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  // `other` then acts after, or with Concat (the "cm" operator) before, what this matrix did.
  void Multiply(const CPdfMatrix& other);
  void Concat(const CPdfMatrix& other);
  // A singular matrix stays as it is, and the answer is false.
  bool Invert();
  // The bounds of the four mapped corners.
  PdfRect TransformRect(const PdfRect& rect) const;
  CPdfArray ToArray() const { return CPdfArray::OfReals({a, b, c, d, e, f}); }

  bool operator==(const CPdfMatrix&) const = default;
};
