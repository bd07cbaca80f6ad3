#include "pdf/fonts/codes/code_range_set.h"

#include <algorithm>

void CCodeRangeSet::Append(uint16_t code, uint16_t value) {
  if (value == default_value) return;
  if (blocks.empty() || blocks.back().Last() + 1 != code) blocks.push_back({code, {}});
  blocks.back().values.push_back(value);
}

void Font_BuildCodeRangeSet(CCodeRangeSet* set, std::span<const uint16_t> values) {
  set->blocks.clear();
  for (size_t code = 0; code < std::min(values.size(), kFontCodeCount); ++code) {
    set->Append(static_cast<uint16_t>(code), values[code]);
  }
}

uint16_t Font_CodeToValue(const CCodeRangeSet& set, uint16_t code) {
  const auto block = std::ranges::lower_bound(set.blocks, code, {}, &CCodeRangeSet::Block::Last);
  if (block == set.blocks.end() || code < block->first) return set.default_value;
  return block->values[code - block->first];
}
