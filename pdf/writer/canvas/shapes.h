#pragma once

#include "pdf/writer/canvas/path_builder.h"
#include "pdf/writer/geometry.h"

// Shapes that are added to a path. Angles are degrees, and an arc runs clockwise when
// it ends below its start. A rectangle without an area gives kErrWrtInvalidArgument.

// An open path is joined to the arc by a line, unless `move` is set.
ErrCode Cnv_EllipticArc(CPdfPathBuilder& path, const PdfwRect& rect, double start, double end,
                        bool move);
ErrCode Cnv_Arc(CPdfPathBuilder& path, PdfwPoint center, double radius, double start, double end);
ErrCode Cnv_Ellipse(CPdfPathBuilder& path, const PdfwRect& rect);
ErrCode Cnv_Pie(CPdfPathBuilder& path, const PdfwRect& rect, double start, double end);
// The corners are quarters of an ellipse of that size.
ErrCode Cnv_RoundRect(CPdfPathBuilder& path, const PdfwRect& rect, PdfwSize corner);
ErrCode Cnv_Polyline(CPdfPathBuilder& path, std::span<const PdfwPoint> points, bool move_first);
// Three points a curve, from the current point.
ErrCode Cnv_PolyBezier(CPdfPathBuilder& path, std::span<const PdfwPoint> points);
