#include <algorithm>
#include <cstdlib>

#include "base/text/text_decoding.h"
#include "base/text/unicode.h"

// Every decoded text is well-formed UTF-16, and the lines named as undecodable rise and lie within
// it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const DecodedText decoded = Str_DecodeText({data, size});
  const WString& text = decoded.text;
  for (size_t i = 0; i < text.size(); ++i) {
    if (Str_IsLowSurrogate(text[i])) std::abort();
    if (Str_IsHighSurrogate(text[i]) && !(i + 1 < text.size() && Str_IsLowSurrogate(text[++i])))
      std::abort();
  }
  const auto& lines = decoded.undecodable_lines;
  if (!std::ranges::is_sorted(lines) || std::ranges::adjacent_find(lines) != lines.end())
    std::abort();
  const size_t breaks =
      std::ranges::count(text, WChar{'\n'}) + std::ranges::count(text, WChar{'\r'});
  if (!lines.empty() && (lines.front() == 0 || lines.back() > breaks + 1)) std::abort();
  return 0;
}
