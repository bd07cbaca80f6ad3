#pragma once

#include "pdf/edit/pdfe_extract.h"
#include "pdf/edit/text/code_table.h"
#include "pdf/fonts/codes/cid_collections.h"
#include "pdf/fonts/codes/code_space.h"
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
  // How many of `bytes` the code at their start takes; `bytes` are not empty.
  size_t CodeLength(ByteSpan bytes) const { return two_byte_ ? code_space_.CodeLength(bytes) : 1; }
  // Word spacing applies to the one-byte code 32 alone.
  bool IsWordSpace(uint32_t code) const { return code == ' ' && single_byte_space_; }
  // Thousandths of the font size.
  double Width(uint32_t code) const { return widths_.Get(Cid(code)); }
  // How large the glyphs are beside an em of the font size: other than 1 for a Type 3 font whose
  // matrix draws them far smaller or larger.
  double GlyphScale() const { return glyph_scale_; }
  // Written top to bottom, each glyph below the one before by its vertical advance.
  bool IsVertical() const { return vertical_; }
  // Thousandths of the font size, down the page: the W2 or DW2 advance with its sign turned.
  double VerticalAdvance(uint32_t code) const { return -vertical_widths_.Get(Cid(code)); }
  // A code without a mapping is a character of the code page that its predefined CMap names, or
  // of UTF-16 where that CMap's codes are, or the character of its CID in the Adobe collection for
  // Chinese, Japanese or Korean that the font is made of, or nothing where that collection knows
  // none; else it stands for itself, unless it would be a control character.
  void AppendText(uint32_t code, WString* text) const;
  // Whether the code is a CID of a collection that stands for no known character, and so gives no
  // text; LacksTextSubject() says so, naming the font. Inline, as every code shown asks it, and
  // most fonts are of no collection.
  bool LacksText(uint32_t code) const {
    return collection_ != CidCollection::kNone && LacksCollectionText(code);
  }
  std::string LacksTextSubject() const;
  // The first failure to load or decode a part of the font that its text depends on (the font's
  // objects, its CMap, its ToUnicode map, its program or its CIDToGIDMap), or else the first
  // warning.
  ErrCode Lost() const { return lost_; }
  // What the message of Lost() names, where that is not the subject it was given when it arose.
  const std::string& LostSubject() const { return lost_subject_; }

 private:
  // Units of `units_`; a single one is held in place.
  struct Text {
    uint32_t start_or_unit : 23;
    uint32_t length : 9;
  };

  bool LacksCollectionText(uint32_t code) const;
  void ReadDescriptor(const CPdfFontReader& font);
  void ReadSimpleFont(const CPdfFontReader& font);
  void ReadSimpleWidths(const CPdfFontReader& font);
  void ReadEncoding(const CPdfFontReader& font, const StandardFont* standard,
                    const StandardFont* metrics, bool take_widths);
  void ReadProgramWidths(const CPdfFontReader& font,
                         const std::array<std::string_view, 256>& glyph_names);
  void ReadCompositeFont(const CPdfFontReader& font);
  void ReadCodeSpace(const CPdfDictionary& top);
  void ReadProgram(const CPdfFontReader& font);
  void ReadToUnicode(CPdfIndirectObject* stream);
  void ReadVerticalMetrics(const CPdfFontReader& font);
  // Of a simple font: the first code from 32 on that stands for a space.
  void FindSpaceWidth();
  void SetText(uint32_t code, WStringView text);
  // The text of a code that neither ToUnicode nor the program gives.
  void AppendOwnText(uint32_t code, WString* text) const;
  uint32_t Cid(uint32_t code) const { return has_cids_ ? cids_.Get(code) : code; }
  Bytes ReadStream(CPdfIndirectObject* object, std::string_view part);
  void KeepDamage(ErrCode code, std::string_view part);
  void Keep(ErrCode code, std::string subject = {});

  std::string base_font_;  // for messages
  WString name_;
  WString style_;
  TextFontInfoRecord info_;
  bool two_byte_ = false;
  bool vertical_ = false;
  CCodeSpace code_space_;
  // Of an embedded CMap; without one, codes are CIDs.
  CCodeTable<uint16_t> cids_;
  bool has_cids_ = false;
  bool single_byte_space_ = true;
  uint32_t code_page_ = 0;
  bool utf16_codes_ = false;  // a code of four bytes is a surrogate pair
  // The predefined CMap is one of Big5 with the Hong Kong set, or of Unicode for the collection
  // that holds it: its private-use code points are that set's characters.
  bool hong_kong_ = false;
  CidCollection collection_ = CidCollection::kNone;
  CCodeTable<float> widths_;
  double glyph_scale_ = 1;
  CCodeTable<float> vertical_widths_;  // as W2 gives them, negative
  CCodeTable<Text> texts_;
  WString units_;
  ErrCode lost_ = kOk;
  std::string lost_subject_;
};

// Whether `code` is to be told rather than `kept`: a failure replaces a warning, which replaces
// nothing else.
bool Edt_IsWorseLoss(ErrCode code, ErrCode kept);

// The key of a code of one to four bytes in a font's tables: its value, big-endian.
uint32_t Edt_CodeKey(ByteSpan code);

// "ABCDEF+Arial,Bold" gives "Arial" and "Bold".
void Edt_SplitFontName(WStringView base_font, PdfFontKind kind, WString* name, WString* style);
