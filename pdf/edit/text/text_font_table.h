#pragma once

#include <unordered_map>

#include "pdf/edit/text/text_font.h"

// The fonts of a document in the order in which they were met. Each is read on first use.
class CTextFontTable {
 public:
  static constexpr int kNoFont = -1;

  void AddFont(const CPdfObject& font);
  // A font that the walk of the resources did not meet, as one of an annotation's appearance, is
  // added as it is first used.
  int FindOrAddFont(const CPdfObject& font);
  size_t size() const { return entries_.size(); }
  const CTextFont& Get(size_t index);

 private:
  struct Entry {
    CPdfObject value;
    std::unique_ptr<CTextFont> font;
  };

  std::vector<Entry> entries_;
  std::unordered_map<const CPdfDictionary*, int> indices_;
};
