#pragma once

// Maps (x, y) to (a x + c y + e, b x + d y + f).
struct CPdfMatrix {
  double a = 1;
  double b = 0;
  double c = 0;
  double d = 1;
  double e = 0;
  double f = 0;

  void SetIdentity() { *this = {}; }
  // Afterwards a point goes through the old matrix and then through `other`.
  void Multiply(const CPdfMatrix& other) {
    *this = {a * other.a + b * other.c,           a * other.b + b * other.d,
             c * other.a + d * other.c,           c * other.b + d * other.d,
             e * other.a + f * other.c + other.e, e * other.b + f * other.d + other.f};
  }
  // `other` comes first, as for "cm".
  void Concat(CPdfMatrix other) {
    other.Multiply(*this);
    *this = other;
  }
  // A singular matrix stays as it is and gives false.
  bool Invert();

  void TransformPoint(double* x, double* y) const {
    const double old_x = *x;
    *x = a * old_x + c * *y + e;
    *y = b * old_x + d * *y + f;
  }
  // The bounds of the four mapped corners.
  void TransformRect(double* x0, double* y0, double* x1, double* y1) const;

  bool operator==(const CPdfMatrix&) const = default;
};
