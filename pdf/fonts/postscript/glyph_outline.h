#pragma once

#include <optional>

#include "base/types.h"

// A glyph as a charstring of either type describes it, in font units.
struct GlyphOutline {
  struct Point {
    double x = 0;
    double y = 0;
  };
  enum class Verb { kMove, kLine, kCurve };
  struct Stem {
    double edge;
    double width;
  };
  // Two characters of StandardEncoding that make up the glyph.
  struct Composition {
    uint8_t base;
    uint8_t accent;
    Point accent_offset;
  };

  void MoveBy(double dx, double dy);
  void LineBy(double dx, double dy);
  void CurveBy(double dx1, double dy1, double dx2, double dy2, double dx3, double dy3);
  void AppendPath(const GlyphOutline& other, Point offset);

  double width = 0;
  Point pen;
  std::vector<Verb> verbs;
  std::vector<Point> points;  // three for a curve, otherwise one
  std::vector<Stem> horizontal_stems;
  std::vector<Stem> vertical_stems;
  std::optional<Composition> composition;
};

// A Type 2 charstring without subroutines. Of stems that overlap it keeps the first.
Bytes Font_EncodeCharstring(const GlyphOutline& outline);
