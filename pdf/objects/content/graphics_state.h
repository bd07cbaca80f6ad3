#pragma once

#include "pdf/objects/color/color.h"
#include "pdf/objects/content/matrix.h"

// The base of whatever an interpreter keeps about a font.
class CPdfStateFont {
 protected:
  ~CPdfStateFont() = default;
};

struct CPdfLineState {
  std::vector<double> dash;
  uint32_t line_cap = 0;
  uint32_t line_join = 0;
  double miter_limit = 10;
  double line_width = 1;
};

struct CPdfTextState {
  // Bits of `set_flags`: what the content has set.
  static constexpr uint16_t kMatrixSet = 0x01;
  static constexpr uint16_t kLineMatrixSet = 0x02;
  static constexpr uint16_t kCharSpacingSet = 0x04;
  static constexpr uint16_t kWordSpacingSet = 0x08;
  static constexpr uint16_t kScalingSet = 0x10;
  static constexpr uint16_t kLeadingSet = 0x20;
  static constexpr uint16_t kFontSet = 0xC0;
  static constexpr uint16_t kRenderingModeSet = 0x100;
  static constexpr uint16_t kRiseSet = 0x200;

  uint16_t set_flags = 0;
  double char_spacing = 0;
  double word_spacing = 0;
  double horizontal_scaling = 100;  // percent
  double leading = 0;
  double font_size = 0;
  CPdfStateFont* font = nullptr;  // not owned
  int32_t rendering_mode = 0;
  double rise = 0;
  CPdfMatrix matrix;
  CPdfMatrix line_matrix;
};

// One entry of an interpreter's q/Q stack; copy it by assignment.
struct CPdfGraphicsState {
  bool fill_color_set = false;
  bool stroke_color_set = false;
  bool ctm_set = false;
  CPdfColor fill_color;
  CPdfColor stroke_color;
  CPdfMatrix ctm;
  CPdfLineState line;
  CPdfTextState text;

  void Reset() { *this = {}; }
};
