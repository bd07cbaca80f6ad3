#include <cstdlib>
#include <cstring>

#include "base/text/bidi.h"

// Units of UTF-16 as a line of text, unpaired surrogates and all. A line with nothing written
// from the right is drawn as it is stored.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WString line(size / 2, 0);
  for (size_t i = 0; i < line.size(); ++i) {
    line[i] = static_cast<WChar>(data[2 * i] | data[2 * i + 1] << 8);
  }
  const bool has_right_to_left = Str_HasRightToLeft(line);
  Str_IsRightToLeft(line);
  Str_ShapeArabic(line);
  const WString drawn = Str_VisualLine(line, false);
  Str_VisualLine(line, true);
  if (!has_right_to_left && drawn != line) std::abort();
  return 0;
}
