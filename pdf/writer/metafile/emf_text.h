#pragma once

#include "pdf/writer/metafile/emf_records.h"

enum EmfTextOptions : uint32_t {
  kEmfTextOpaque = 0x2,
  kEmfTextClipped = 0x4,
  kEmfTextGlyphIndices = 0x10,
  kEmfTextNoRect = 0x100,
  kEmfTextSmallChars = 0x200,
  kEmfTextVerticalAdvances = 0x2000,
};

// What the three text records say, in logical units.
struct EmfText {
  PdfwPoint reference;
  uint32_t options = 0;
  PdfwRect rect;
  WString characters;
  std::vector<double> advances;  // one a character, or none for the font's own

  // Appends a piece that goes on along the same horizontal baseline; false for any other.
  bool Append(const EmfText& next);

  // For Append: where the advances end, and how far from there a piece may start.
  double end = 0;
  double reach = 0;
};

// Nothing for a damaged record, or one of another kind. Bytes are read in the character set.
std::optional<EmfText> Emf_ReadText(const EmfRecord& record, uint8_t character_set);
