#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

#include "pdf/edit/pdfe_extract.h"

// Points on the page as it is shown, with y upwards.
struct TextPoint {
  double x = 0;
  double y = 0;

  TextPoint Transformed(const PlacementMatrix& m) const {
    return {m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]};
  }
  double DistanceTo(TextPoint other) const {
    return std::sqrt((x - other.x) * (x - other.x) + (y - other.y) * (y - other.y));
  }
};

struct TextBox {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;

  static TextBox Around(TextPoint point) { return {point.x, point.y, point.x, point.y}; }

  double Width() const { return right - left; }
  double Height() const { return top - bottom; }
  double MiddleX() const { return left + Width() / 2; }
  double MiddleY() const { return top - Height() / 2; }
  // Points from the page's corner that no box reaches but through an absurd matrix, which the
  // layout must not meet; their text is left out.
  static constexpr double kFarthest = 1e7;
  bool IsSane() const {
    return std::max({std::abs(left), std::abs(top), std::abs(right), std::abs(bottom)}) < kFarthest;
  }

  TextBox Union(const TextBox& other) const {
    return {std::min(left, other.left), std::max(top, other.top), std::max(right, other.right),
            std::min(bottom, other.bottom)};
  }
  // The bounds of the four mapped corners.
  TextBox Transformed(const PlacementMatrix& m) const {
    const auto corner = [&](double x, double y) { return Around(TextPoint{x, y}.Transformed(m)); };
    return corner(left, top)
        .Union(corner(right, top))
        .Union(corner(right, bottom))
        .Union(corner(left, bottom));
  }
};
