#pragma once

#include <set>

#include "pdf/fonts/system_fonts.h"
#include "pdf/writer/resources/font.h"

// The fonts of a document. Each program is loaded once, whatever the names that lead to it.
class CPdfFontList {
 public:
  void SetOptions(const PdfFontOptions& options) { options_ = options; }

  // `weight` has a Windows character set in its high 16 bits.
  ErrCode AddFont(WStringView face, uint32_t weight, bool italic, int* font_id);
  int RegisterFont(std::shared_ptr<const CFontProgram> program);
  // Null for an id that was never given out.
  CPdfFont* Find(int font_id) const;

  // The codes of `text` in `font`, each character that the font lacks in an installed font linked
  // to it that has it, as the system draws such text.
  std::vector<FontCode> Encode(const CPdfFont& font, WStringView text);
  FontCode EncodeCharacter(const CPdfFont& font, char32_t character);
  // The font of the chain of `font` that draws the code.
  CPdfFont& FontOf(const CPdfFont& font, const FontCode& code) const;
  // The characters that no installed font has, each once, in the order met.
  const std::vector<char32_t>& Unshown() const { return unshown_; }

 private:
  FontCode Link(const CPdfFont& font, char32_t character, const FontCode& lacking);
  void LinkInnerSpaces(const CPdfFont& font, std::vector<FontCode>& codes) const;

  PdfFontOptions options_;
  std::vector<std::unique_ptr<CPdfFont>> fonts_;
  std::map<FontRequest, int> ids_;
  // The fonts linked to a font, by its id, in the order that they were first needed.
  std::map<int, std::vector<int>> links_;
  std::set<char32_t> unlinkable_;
  std::vector<char32_t> unshown_;
};
