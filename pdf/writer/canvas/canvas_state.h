#pragma once

#include "pdf/writer/pdfw_types.h"

enum class PdfLineJoin { kMiter, kRound, kBevel };
enum class PdfLineCap { kButt, kRound, kSquare };

struct DashPattern {
  std::vector<double> lengths;  // pairs of on and off; none for a solid line
  double phase = 0;

  bool operator==(const DashPattern&) const = default;
};

// What starts anew with every text object.
struct PdfTextObjectState {
  int font_id = kPdfwNoFont;  // of the last "Tf"
  double font_size = 0;
  CPdfWriterMatrix matrix;
  // Both in the space of the matrix.
  PdfwPoint line_origin;
  PdfwPoint pen;
};

// The graphics state of one "q" level as a reader will see it, so that operators which would
// change nothing can be left out.
struct CPdfCanvasState {
  // By PdfPaint. Empty while the colour is inherited, or is a pattern.
  std::optional<uint32_t> colors[2];
  CPdfWriterMatrix ctm;
  double line_width = 1;
  PdfLineJoin line_join = PdfLineJoin::kMiter;
  PdfLineCap line_cap = PdfLineCap::kButt;
  double miter_limit = 10;
  DashPattern dash;
  double flatness = 0;

  double char_spacing = 0;
  double word_spacing = 0;
  double horizontal_scaling = 100;
  PdfwRenderMode render_mode = PdfwRenderMode::kFill;
  TextStateRecord text_state;
};
