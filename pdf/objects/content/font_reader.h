#pragma once

#include "pdf/objects/model/indirect_object.h"

enum class PdfFontKind {
  kNone = 0,
  kTrueType = 1,
  kType1 = 2,
  kType3 = 4,
  kCidType0 = 5,
  kCidType2 = 6
};

// Classifies a font resource. The pointers lead into the document.
struct CPdfFontReader {
  ErrCode Read(const CPdfObject& font);
  // One byte a character.
  bool IsSimple() const { return kind < PdfFontKind::kCidType0; }

  PdfFontKind kind = PdfFontKind::kNone;
  CPdfDictionary* dictionary = nullptr;  // of a Type0 font, its descendant's
  CPdfDictionary* descriptor = nullptr;
  CPdfIndirectObject* to_unicode = nullptr;  // these two are not loaded
  CPdfIndirectObject* font_file = nullptr;
  WString base_name;
  WString subset_tag;
};
