#pragma once

#include <optional>

#include "imaging/core/iqv_types.h"
#include "pdf/writer/pdfw_types.h"

// 0 stands for the base itself, and a negative value for so many percent of it.
constexpr double Tool_ResolveSize(double value, double base) {
  return value > 0 ? value : value == 0 ? base : -value * base / 100;
}

// What makes a picture look as a placement matrix shows it.
struct MatrixOrientation {
  bool flip_horizontal = false;
  bool flip_vertical = false;
  std::optional<ImgTurn> turn;
};

MatrixOrientation Tool_GetMatrixOrientation(const CPdfWriterMatrix& matrix);

// The bounds of a box that is turned about the origin by a multiple of 90 degrees.
PdfwRect Ui_RotateRectBounds(const PdfwRect& box, double degrees);

struct PixelSize {
  int32_t width;
  int32_t height;
};

// Scales a size down, never up, to fit the limits with its proportions. No side gets less than 1.
PixelSize Tool_FitPixelSize(PixelSize size, double most_width, double most_height);
