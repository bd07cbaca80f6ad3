#pragma once

#include "pdf/objects/model.h"

enum class PdfFontKind {
  kNone = 0,
  kTrueType = 1,
  kType1 = 2,
  kType3 = 4,
  kCidType0 = 5,
  kCidType2 = 6,
};

// Classifies a font dictionary and finds its parts. The pointers lead into the document.
class CPdfFontReader {
 public:
  explicit CPdfFontReader(CPdfIndirectObject* font) : font_(CPdfObject::Reference(font)) {}
  // From a reference, or a direct dictionary, which is copied.
  explicit CPdfFontReader(CPdfObject font) : font_(std::move(font)) {}
  CPdfFontReader(CPdfFontReader&&) = default;
  CPdfFontReader& operator=(CPdfFontReader&&) = default;

  // kErrObjFontStructure, kErrObjFontType, or the code of a failed load.
  ErrCode Read();

  bool IsRead() const { return found_.complete; }
  // Whether its character codes have one byte.
  bool IsSimple() const { return Kind() != PdfFontKind::kNone && Kind() < PdfFontKind::kCidType0; }
  bool IsEmbedded() const { return FontFile() != nullptr; }
  PdfFontKind Kind() const { return found_.kind; }
  // Null for a direct dictionary.
  CPdfIndirectObject* Source() const { return font_.GetReference(); }
  // The dictionary that the resources name.
  CPdfDictionary* TopDictionary() const { return Pdf_ResolveDictionary(&font_); }
  // The same, but of a Type0 font the descendant.
  CPdfDictionary* FontDictionary() const { return found_.dictionary; }
  CPdfDictionary* Descriptor() const { return found_.descriptor; }
  // These two are not loaded.
  CPdfIndirectObject* ToUnicode() const { return found_.to_unicode; }
  CPdfIndirectObject* FontFile() const { return found_.font_file; }
  // The descriptor's FontName, split at the "+" of a subset.
  const WString& BaseName() const { return found_.base_name; }
  const WString& SubsetTag() const { return found_.subset_tag; }

 private:
  struct Found {
    bool complete = false;
    PdfFontKind kind = PdfFontKind::kNone;
    CPdfDictionary* dictionary = nullptr;
    CPdfDictionary* descriptor = nullptr;
    CPdfIndirectObject* to_unicode = nullptr;
    CPdfIndirectObject* font_file = nullptr;
    WString base_name;
    WString subset_tag;
  };

  ErrCode ReadDescendant(const CPdfDictionary& font);
  ErrCode ReadDescriptor();

  CPdfObject font_;
  Found found_;
};
