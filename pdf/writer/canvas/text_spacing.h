#pragma once

#include <algorithm>
#include <cmath>

#include "pdf/fonts/font_runs.h"
#include "pdf/writer/canvas/canvas_state.h"

inline constexpr double kGlyphUnits = 1000;

// How far glyphs advance in text space.
struct PdfTextSpacing {
  double size = 0;
  double char_spacing = 0;
  double word_spacing = 0;
  double scale = 1;

  static PdfTextSpacing Of(const CPdfCanvasState& state, double size) {
    return {size, state.char_spacing, state.word_spacing, state.horizontal_scaling / 100};
  }

  double Advance(const FontCode& code) const { return AdvanceWith(code, code.IsSpace()); }
  // A reader applies the word spacing to the single byte 32, and to nothing else.
  double ReaderAdvance(const FontCode& code) const {
    return AdvanceWith(code, code.form == FontForm::kOneByte && code.code == ' ');
  }
  double Width(std::span<const FontCode> codes) const {
    double width = 0;
    for (const FontCode& code : codes) width += Advance(code);
    return width;
  }
  // The number in a TJ array that moves back by the distance; at most a thousand ems.
  int Adjustment(double distance) const {
    const double amount = distance * kGlyphUnits / (size * scale);
    return std::isnan(amount) ? 0 : static_cast<int>(std::round(std::clamp(amount, -1e6, 1e6)));
  }

 private:
  double AdvanceWith(const FontCode& code, bool is_word_gap) const {
    return (code.width * size / kGlyphUnits + char_spacing + (is_word_gap ? word_spacing : 0)) *
           scale;
  }
};
