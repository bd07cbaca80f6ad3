#pragma once

#include <unordered_map>

#include "pdf/edit/text/text_font.h"

// The fonts of a document in the order in which they were met. Each is read on first use.
class CTextFontTable {
 public:
  static constexpr int kNoFont = -1;

  void AddFont(const CPdfObject& font);
  int FindFont(const CPdfObject& font) const;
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
