#pragma once

#include "base/error.h"
#include "base/types.h"

// What a Printer Font Metrics file says, in its master units.
struct PfmMetricsRecord {
  int32_t master_units = 0;
  int32_t weight = 0;
  int32_t average_width = 0;
  int32_t max_width = 0;
  int32_t first_char = 0;
  int32_t last_char = 0;
  int32_t x_height = 0;
  int32_t cap_height = 0;
  int32_t lower_case_ascent = 0;
  int32_t lower_case_descent = 0;  // negated
  int32_t slant = 0;
  int32_t line_height = 0;  // thousandths of an em; -1 without master units
  int32_t ascent = 0;
  int32_t internal_leading = 0;
  int32_t external_leading = 0;
  uint32_t flags = 0;  // kFontFlagFixedPitch, kFontFlagItalic
  std::string face;
};

ErrCode Font_ReadPfmMetrics(ByteSpan file, PfmMetricsRecord* record);
