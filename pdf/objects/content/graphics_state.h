#pragma once

#include "pdf/objects/color/color_space.h"
#include "pdf/objects/functions/function.h"
#include "pdf/objects/model/matrix.h"

struct CPdfColor {
  const CPdfColorSpace* space = nullptr;
  std::vector<double> components;
  PdfRgb rgb{};

  // Keeps the components that the new space has too.
  void SetColorSpace(const CPdfColorSpace* new_space) {
    space = new_space;
    components.resize(space ? space->ComponentCount() : 0);
  }
  void ComputeRgb(const CPdfTransferSet& transfer = {}) {
    if (!space || components.empty()) return;
    rgb = space->ToRgb(components);
    transfer.Apply(rgb);
  }
};

struct CPdfTextState {
  double char_spacing = 0;
  double word_spacing = 0;
  double horizontal_scale = 100;  // per cent
  double leading = 0;
  double font_size = 0;
  int font_index = -1;  // in the interpreter's table
  int render_mode = 0;
  double rise = 0;
  CPdfMatrix text_matrix;
  CPdfMatrix line_matrix;
};

// One entry of a content interpreter's q/Q stack.
struct CPdfGraphicsState {
  CPdfMatrix ctm;
  CPdfColor fill;
  CPdfColor stroke;
  CPdfTextState text;
};
