#include <algorithm>
#include <cstdlib>

#include "base/text/ini_text.h"
#include "base/text/text_decoding.h"

namespace {

bool RiseWithin(const std::vector<size_t>& lines, size_t count) {
  return std::ranges::is_sorted(lines) && std::ranges::adjacent_find(lines) == lines.end() &&
         (lines.empty() || (lines.front() >= 1 && lines.back() <= count));
}

}  // namespace

// The bytes of an options file, decoded as the program decodes one. Every line is a key, a header,
// a comment, blank or bad, once; a value read again from its text reads the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const DecodedText decoded = Str_DecodeText({data, size});
  CIniText file;
  file.Parse(decoded.text);
  const size_t lines = std::ranges::count(decoded.text, WChar{'\n'}) +
                       std::ranges::count(decoded.text, WChar{'\r'}) + 1;
  std::vector<size_t> taken = file.BadLines();
  if (!RiseWithin(taken, lines)) std::abort();
  for (const IniSection& section : file.Sections()) {
    if (section.name.empty()) std::abort();
    for (const IniKey& key : section.keys) {
      if (key.name.empty()) std::abort();
      taken.push_back(key.line);
      const IniValue again = CIniText::ParseValue(key.value.text);
      if (key.value.kind == IniValueKind::kUnclosedQuote) continue;
      if (key.value.kind != IniValueKind::kText || key.value.part_quoted) {
        if (again.kind != key.value.kind || again.numbers != key.value.numbers) std::abort();
      }
    }
  }
  std::ranges::sort(taken);
  if (!RiseWithin(taken, lines)) std::abort();
  return 0;
}
