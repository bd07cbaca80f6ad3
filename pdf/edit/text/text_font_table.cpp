#include "pdf/edit/text/text_font_table.h"

void CTextFontTable::AddFont(const CPdfObject& font) {
  // All fonts that cannot be loaded share one entry.
  if (indices_.emplace(font.AsDictionary(), entries_.size()).second) entries_.push_back({font});
}

int CTextFontTable::FindOrAddFont(const CPdfObject& font) {
  AddFont(font);
  return indices_.at(font.AsDictionary());
}

const CTextFont& CTextFontTable::Get(size_t index) {
  Entry& entry = entries_[index];
  if (!entry.font) entry.font = std::make_unique<CTextFont>(entry.value);
  return *entry.font;
}
