#include "pdf/fonts/font_runs.h"

#include "base/text/unicode.h"

namespace {

FontCode MakeCode(const CFontProgram& program, FontForm form, uint16_t code, char32_t character) {
  return {form, code, program.CodeWidth(form, code), character};
}

void WidenInnerSpaces(const CFontProgram& program, std::vector<FontCode>& codes) {
  for (size_t i = 1; i + 1 < codes.size(); ++i) {
    if (!codes[i].IsSpace() || codes[i - 1].form != FontForm::kTwoByte ||
        codes[i + 1].form != FontForm::kTwoByte) {
      continue;
    }
    if (const uint16_t cid = program.CidOfCharacter(' ')) {
      codes[i] = MakeCode(program, FontForm::kTwoByte, cid, ' ');
    }
  }
}

}  // namespace

FontCode Font_EncodeCharacter(const CFontProgram& program, char32_t character) {
  if (const auto code = program.OneByteCode(character)) {
    return MakeCode(program, FontForm::kOneByte, *code, character);
  }
  const bool two_byte = program.Info().has_two_byte_form;
  const uint16_t cid = two_byte ? program.CidOfCharacter(character) : 0;
  if (cid == 0 && character < ' ') return Font_EncodeCharacter(program, ' ');
  FontCode code =
      two_byte ? MakeCode(program, FontForm::kTwoByte, cid, character)
               : MakeCode(program, FontForm::kOneByte, program.OneByteCode('?').value_or(0), '?');
  code.missing = !two_byte || cid == 0;
  return code;
}

FontCode Font_EncodeGlyph(const CFontProgram& program, uint16_t glyph) {
  const char32_t character = program.CharacterOfGlyph(glyph);
  if (!program.Info().has_two_byte_form) return Font_EncodeCharacter(program, character);
  return MakeCode(program, FontForm::kTwoByte, program.CidOfGlyph(glyph), character);
}

std::vector<FontCode> Font_EncodeText(const CFontProgram& program, WStringView text,
                                      bool by_glyph) {
  std::vector<FontCode> codes;
  codes.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    codes.push_back(by_glyph ? Font_EncodeGlyph(program, text[i++])
                             : Font_EncodeCharacter(program, Str_NextCodePoint(text, &i)));
  }
  if (!by_glyph) WidenInnerSpaces(program, codes);
  return codes;
}

std::vector<std::span<const FontCode>> Font_SplitRuns(std::span<const FontCode> codes) {
  std::vector<std::span<const FontCode>> runs;
  for (size_t start = 0, end = 1; start < codes.size(); ++end) {
    if (end < codes.size() && codes[end].form == codes[start].form &&
        codes[end].link == codes[start].link) {
      continue;
    }
    runs.push_back(codes.subspan(start, end - start));
    start = end;
  }
  return runs;
}
