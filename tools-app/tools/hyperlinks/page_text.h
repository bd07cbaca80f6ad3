#pragma once

#include "tools-app/tools/text_export/layout/text_box.h"

// The text of one page, for searching. Its boxes are in the page's own space, as annotations are.
class CPageText {
 public:
  // The document's text extraction must have begun. Of a page that can be read only in part, such
  // as one with a content stream that cannot be decoded, the rest is kept and the failure returned.
  ErrCode Read(CPdfEditDocument* document, uint32_t page);

  // The boxes to cover for every occurrence, also inside a word: one for each, or more where it is
  // broken over lines. A space in `text` also matches the boundary between two items.
  // An occurrence that lies TextBox::kFarthest or more from the page's corner gets no box, and sets
  // `left_out_far` where given.
  std::vector<TextBox> Search(WStringView text, bool case_sensitive,
                              bool* left_out_far = nullptr) const;

 private:
  struct Item {
    TextItemRecord record;
    size_t start;  // in `text_`
    double ascent;
    double descent;
  };

  // The index behind an occurrence at `start`, or 0.
  size_t Match(WStringView page, WStringView text, size_t start) const;
  void AddBoxes(size_t start, size_t end, std::vector<TextBox>* boxes, bool* left_out_far) const;

  std::vector<Item> items_;
  WString text_;
  std::vector<bool> starts_item_;
};
