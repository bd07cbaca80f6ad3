#include "pdf/writer/resources/font_list.h"

#include <algorithm>

#include "base/text/unicode.h"

namespace {

constexpr int kIdsPerFont = 2;
// Link numbers are a byte.
constexpr size_t kMostLinks = 255;

bool HasCharacter(const CFontProgram& program, char32_t character) {
  return program.OneByteCode(character).has_value() ||
         (program.Info().has_two_byte_form && program.CidOfCharacter(character) != 0);
}

FontCode LinkedCode(const CFontProgram& program, char32_t character, size_t link) {
  FontCode code = Font_EncodeCharacter(program, character);
  code.link = static_cast<uint8_t>(link);
  return code;
}

}  // namespace

ErrCode CPdfFontList::AddFont(WStringView face, uint32_t weight, bool italic, int* font_id) {
  if (face.empty()) return kErrFontName;
  const FontRequest request{WString(face), static_cast<uint16_t>(weight), italic,
                            static_cast<uint8_t>(weight >> 16)};
  auto known = ids_.find(request);
  if (known == ids_.end()) {
    std::shared_ptr<const CFontProgram> program;
    RETURN_IF_FAILED(Font_OpenSystemFont(request, &program));
    known = ids_.emplace(request, RegisterFont(std::move(program))).first;
  }
  *font_id = known->second;
  return kOk;
}

int CPdfFontList::RegisterFont(std::shared_ptr<const CFontProgram> program) {
  const FontInfo& info = program->Info();
  for (const auto& font : fonts_) {
    if (font->Info().kind == info.kind && font->Info().name == info.name) return font->Id();
  }
  const int id = static_cast<int>(fonts_.size()) * kIdsPerFont + 1;
  fonts_.push_back(std::make_unique<CPdfFont>(std::move(program), id, options_));
  return id;
}

CPdfFont* CPdfFontList::Find(int font_id) const {
  if (font_id < 1) return nullptr;
  const size_t index = (font_id - 1) / kIdsPerFont;
  return index < fonts_.size() ? fonts_[index].get() : nullptr;
}

std::vector<FontCode> CPdfFontList::Encode(const CPdfFont& font, WStringView text) {
  std::vector<FontCode> codes = Font_EncodeText(font.Program(), text, false);
  // A code a character.
  size_t position = 0;
  bool linked = false;
  for (FontCode& code : codes) {
    const char32_t character = Str_NextCodePoint(text, &position);
    if (code.missing && character >= ' ') {
      code = Link(font, character, code);
      linked |= code.link != 0;
    }
  }
  if (linked) LinkInnerSpaces(font, codes);
  return codes;
}

FontCode CPdfFontList::EncodeCharacter(const CPdfFont& font, char32_t character) {
  const FontCode code = Font_EncodeCharacter(font.Program(), character);
  return code.missing && character >= ' ' ? Link(font, character, code) : code;
}

CPdfFont& CPdfFontList::FontOf(const CPdfFont& font, const FontCode& code) const {
  if (code.link != 0) {
    if (const auto links = links_.find(font.Id());
        links != links_.end() && code.link <= links->second.size()) {
      return *Find(links->second[code.link - 1]);
    }
  }
  return *Find(font.Id());
}

FontCode CPdfFontList::Link(const CPdfFont& font, char32_t character, const FontCode& lacking) {
  std::vector<int>& links = links_[font.Id()];
  for (size_t i = 0; i < links.size(); ++i) {
    const CFontProgram& program = Find(links[i])->Program();
    if (HasCharacter(program, character)) return LinkedCode(program, character, i + 1);
  }
  if (links.size() < kMostLinks && !unlinkable_.contains(character)) {
    const FontInfo& info = font.Info();
    const FontRequest like{.weight = info.weight, .italic = info.italic_angle != 0};
    if (std::shared_ptr<const CFontProgram> program = Font_OpenLinkedFont(like, character)) {
      const int id = RegisterFont(std::move(program));
      if (id != font.Id() && HasCharacter(Find(id)->Program(), character)) {
        links.push_back(id);
        return LinkedCode(Find(id)->Program(), character, links.size());
      }
    }
    unlinkable_.insert(character);
  }
  if (std::ranges::find(unshown_, character) == unshown_.end()) unshown_.push_back(character);
  return lacking;
}

// A space between two codes of one linked font is drawn in it, so that its run goes on.
void CPdfFontList::LinkInnerSpaces(const CPdfFont& font, std::vector<FontCode>& codes) const {
  for (size_t i = 1; i + 1 < codes.size(); ++i) {
    const FontCode& before = codes[i - 1];
    const FontCode& after = codes[i + 1];
    if (!codes[i].IsSpace() || before.link == 0 || before.link != after.link ||
        before.form != after.form) {
      continue;
    }
    const CFontProgram& program = FontOf(font, before).Program();
    FontCode space = LinkedCode(program, ' ', before.link);
    if (before.form == FontForm::kTwoByte && space.form == FontForm::kOneByte) {
      if (const uint16_t cid = program.CidOfCharacter(' ')) {
        space = {FontForm::kTwoByte, cid, program.CodeWidth(FontForm::kTwoByte, cid), ' ', false,
                 before.link};
      }
    }
    if (!space.missing) codes[i] = space;
  }
}
