#pragma once

#include "pdf/writer/canvas/canvas.h"

// Shapes that are added to the canvas's path. Angles are degrees, and an arc runs clockwise when
// it ends below its start. A rectangle without an area gives kErrWrtInvalidArgument.

// An open path is joined to the arc by a line, unless `move` is set.
ErrCode Cnv_EllipticArc(CPdfCanvas& canvas, const PdfwRect& rect, double start, double end,
                        bool move);
ErrCode Cnv_Arc(CPdfCanvas& canvas, PdfwPoint center, double radius, double start, double end);
ErrCode Cnv_Ellipse(CPdfCanvas& canvas, const PdfwRect& rect);
ErrCode Cnv_Circle(CPdfCanvas& canvas, PdfwPoint center, double radius);
ErrCode Cnv_Pie(CPdfCanvas& canvas, const PdfwRect& rect, double start, double end);
// The straight line between two points of the ellipse.
ErrCode Cnv_ChordLine(CPdfCanvas& canvas, const PdfwRect& rect, double start, double end);
// The corners are quarters of an ellipse of that size.
ErrCode Cnv_RoundRect(CPdfCanvas& canvas, const PdfwRect& rect, PdfwSize corner);
ErrCode Cnv_Polyline(CPdfCanvas& canvas, std::span<const PdfwPoint> points, bool move_first);
// Three points a curve, from the current point.
ErrCode Cnv_PolyBezier(CPdfCanvas& canvas, std::span<const PdfwPoint> points);
