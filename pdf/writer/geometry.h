#pragma once

#include <numbers>

#include "pdf/writer/pdfw_types.h"

struct PdfwSize {
  double width = 0;
  double height = 0;
};

inline constexpr PdfwSize kPdfwLetterSize{612, 792};

constexpr double Geo_Radians(double degrees) { return degrees * std::numbers::pi / 180; }

PdfwPoint Geo_Center(const PdfwRect& rect);
// With left below right and bottom below top.
PdfwRect Geo_Normalize(const PdfwRect& rect);
// Degrees, from -180 to 180.
double Geo_AngleFromCenter(const PdfwRect& rect, PdfwPoint point);
// The largest size of the same proportions within the box.
PdfwSize Geo_FitSize(PdfwSize size, PdfwSize box);
// Maps (0, 0) to `size` onto the rectangle.
CPdfWriterMatrix Geo_MapOnto(PdfwSize size, const PdfwRect& rect);
