#pragma once

#include "pdf/writer/canvas/text_spacing.h"
#include "pdf/writer/resources/font_list.h"

struct PdfTextLine {
  WString text;
  bool starts_paragraph = false;
  bool ends_paragraph = false;
};

// Cuts a text into lines. It reads no further than one line ahead, however long a word is.
class CPdfLineBreaker {
 public:
  struct Style {
    PdfTextSpacing spacing;
    double width = 0;
    double indent = 0;
    PdfwLineBreakMode mode = PdfwLineBreakMode::kParagraph;
  };

  // Characters that the font lacks are measured in the fonts linked to it.
  CPdfLineBreaker(CPdfFontList& fonts, const CPdfFont& font, const Style& style, WStringView text,
                  size_t start);

  bool AtEnd() const { return position_ >= text_.size(); }
  size_t Position() const { return position_; }
  // Takes at least one character.
  PdfTextLine NextLine();

 private:
  enum class Break { kEnd, kSpace, kParagraph, kJoin };

  bool IsLineEnd(size_t index) const;
  bool IsWordEnd(size_t index) const;
  void SkipLineEnd(size_t* index) const;
  Break ReadBreak(size_t* index) const;
  bool FollowsParagraph() const;
  double Advance(char32_t character) const;
  size_t FitWord(double* room) const;
  // Whether the next word fits on a line without an indent.
  bool FitsWholeLine() const;
  size_t CutOverlongWord(size_t fitting_end) const;

  CPdfFontList& fonts_;
  const CPdfFont& font_;
  Style style_;
  WStringView text_;
  size_t position_;
  bool at_paragraph_;
};
