#pragma once

#include "pdf/writer/pdfw.h"
#include "tools-app/model/records/text_settings.h"

// Measures text with the line breaking of the writer that will draw it, on a scratch page.
class CTextPainter {
 public:
  ErrCode SetFont(const CFontSpec& font);
  // Gives the number of characters that fit, and moves the box's bottom up to where they end.
  ErrCode MeasureText(const TextStyleValues& style, WStringView text, PdfwRect* box,
                      size_t* placed);
  // Whether a box measured so far was no wider than the first-line indent, which it then dropped.
  bool HasDroppedIndent() const { return indent_dropped_; }

 private:
  ErrCode EnsurePage();

  PdfwDocumentPtr document_;
  CPdfWriterPage* page_ = nullptr;
  int font_id_ = kPdfwNoFont;
  bool indent_dropped_ = false;
};
