#pragma once

#include "pdf/edit/pdfe_extract.h"
#include "pdf/edit/text/code_table.h"
#include "pdf/objects/content/font_reader.h"

struct StandardFont;

// How the codes of a font are cut, how wide they are and what they stand for. Of a faulty font it
// holds whatever can be read.
class CTextFont {
 public:
  explicit CTextFont(const CPdfObject& font);

  const WString& Name() const { return name_; }
  const WString& Style() const { return style_; }
  const TextFontInfoRecord& Info() const { return info_; }
  bool HasTwoByteCodes() const { return two_byte_; }
  // Thousandths of the font size.
  double Width(uint16_t code) const { return widths_.Get(code); }
  // A code without a mapping stands for itself, unless it would be a control character.
  void AppendText(uint16_t code, WString* text) const;
  // The first failure to load or decode a part of the font that its text depends on: the font's
  // objects, its ToUnicode map, its program or its CIDToGIDMap.
  ErrCode Lost() const { return lost_; }

 private:
  // Units of `units_`; a single one is held in place.
  struct Text {
    uint32_t start_or_unit : 23;
    uint32_t length : 9;
  };

  void ReadDescriptor(const CPdfFontReader& font);
  void ReadSimpleFont(const CPdfFontReader& font);
  void ReadSimpleWidths(const CPdfFontReader& font);
  void ReadEncoding(const CPdfFontReader& font, const StandardFont* standard, bool take_widths);
  void ReadCompositeFont(const CPdfFontReader& font);
  void ReadProgram(const CPdfFontReader& font);
  void ReadToUnicode(CPdfIndirectObject* stream);
  void SetText(uint16_t code, WStringView text);
  Bytes ReadStream(CPdfIndirectObject* object);
  void Keep(ErrCode code);

  WString name_;
  WString style_;
  TextFontInfoRecord info_;
  bool two_byte_ = false;
  CCodeTable<float> widths_;
  CCodeTable<Text> texts_;
  WString units_;
  ErrCode lost_ = kOk;
};

// "ABCDEF+Arial,Bold" gives "Arial" and "Bold".
void Edt_SplitFontName(WStringView base_font, PdfFontKind kind, WString* name, WString* style);
