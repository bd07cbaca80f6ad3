#include "base/filters/flate.h"
#include "base/io/file_system.h"
#include "base/text/format.h"
#include "base/text/unicode.h"
#include "pdf/fonts/font_runs.h"
#include "pdf/fonts/outline_font.h"
#include "pdf/fonts/system/font_file_finder.h"
#include "tests/support/test_util.h"

namespace {

using Program = std::shared_ptr<const CFontProgram>;

struct CCapturedOutput final : CFontOutput {
  ErrCode WriteFontStream(std::string_view, ByteSpan data, int*) override {
    file = ToBytes(data);
    return kOk;
  }

  Bytes file;
};

WString FontPath(std::string_view name) { return Str_Format(W("/usr/share/fonts/%s"), name); }

// Has fontTools compare the subset for a text, in both forms, with the font's file.
void CompareSubsets(std::string_view name, WStringView text, size_t max_size) {
  SCOPED_TRACE(name);
  Program program;
  ASSERT_OK(Font_OpenSystemFont({FontPath(name)}, &program));
  FontUsage usage;
  std::map<FontForm, std::string> arguments;
  for (const FontCode& code : Font_EncodeText(*program, text, false)) {
    if (code.code == 0) continue;
    (code.form == FontForm::kOneByte ? usage.one_byte : usage.two_byte)[code.code] = code.character;
    arguments[code.form] +=
        Str_FormatA(" %d:%d:%d", uint32_t{code.character}, code.code, code.width);
  }
  ASSERT_EQ(arguments.size(), 2u);

  const CTempFolder folder;
  const char* script = KORRIN_SOURCE_DIR "/tests/pdf/fonts/compare_subset.py";
  for (const auto& [form, entries] : arguments) {
    CCapturedOutput output;
    int number = 0;
    ASSERT_OK(program->WriteProgram(output, form, usage, true, &number));
    Bytes packed;
    ASSERT_OK(Flt_FlateEncode(output.file, &packed));
    EXPECT_LT(packed.size(), max_size);
    folder.Write("subset", output.file);
    std::string printed;
    EXPECT_EQ(folder.Run(Str_FormatA("/usr/bin/python3 '%s' %s subset %d%s 2>&1", script,
                                     FontPath(name), form, entries),
                         &printed),
              0)
        << printed;
  }
}

TEST(FontSubsets, TrueTypeKeepsOutlinesAndCompositeParts) {
  const WString text = W("Qu\u00E9 \u20AC\u00C5 \u0416\u0451\u0159");
  CompareSubsets("truetype/liberation/LiberationSerif-Italic.ttf", text, 10000);
  CompareSubsets("truetype/dejavu/DejaVuSans.ttf", text + W("\U0001F600"), 10000);
  CompareSubsets("truetype/wqy/wqy-microhei.ttc", W("Ab \u4E2D\u6587\u5B57"), 10000);
}

TEST(FontSubsets, PostScriptOutlinesBecomeCff) {
  const WString text = W("Hello, w\u00F6rld \u0416\u0159");
  CompareSubsets("opentype/urw-base35/NimbusRoman-Regular.otf", text, 2500);
  CompareSubsets("type1/urw-base35/C059-Italic.t1", text, 2500);

  WString many;
  for (WChar c = '!'; c < 0x17F; c = c == '~' ? 0xC0 : c + 1) many += c;
  CompareSubsets("opentype/urw-base35/P052-BoldItalic.otf", many, 50000);
  CompareSubsets("X11/Type1/Z003-MediumItalic.pfb", many, 50000);
}

TEST(FontPrograms, ReadMetricsAndStyle) {
  Bytes file;
  ASSERT_OK(File_ReadAll(FontPath("truetype/liberation/LiberationSans-Bold.ttf"), &file));
  Program program;
  ASSERT_OK(Font_LoadProgram(file, {.italic = true}, &program));
  const FontInfo& info = program->Info();
  EXPECT_EQ(info.name, "LiberationSans-Bold,Italic");
  EXPECT_EQ(
      std::tuple(info.weight, info.italic_angle, info.ascent, info.descent, info.units_per_em),
      std::tuple(700, -110, 905, -212, 2048));
  EXPECT_EQ(program->OneByteCode(0x20AC), 0x80);
  EXPECT_FALSE(program->OneByteCode(0x80));
  EXPECT_EQ(program->CharacterOfGlyph(program->CidOfCharacter(' ')), U' ');

  file.resize(file.size() / 2);
  EXPECT_CODE(Font_LoadProgram(file, {}, &program), kErrFontData);
}

TEST(FontPrograms, ASymbolFontKeepsItsOwnCodes) {
  Program program;
  ASSERT_OK(Font_OpenSystemFont({FontPath("type1/urw-base35/StandardSymbolsPS.t1")}, &program));
  EXPECT_EQ(program->Info().encoding, "");
  EXPECT_EQ(program->OneByteCode('a'), 'a');
  EXPECT_EQ(program->OneByteCode(0xF061), 'a');
  EXPECT_EQ(program->CodeWidth(FontForm::kOneByte, 'a'), 631);
  EXPECT_EQ(program->CidOfCharacter(0x3B1), program->CidOfCharacter('a'));
}

TEST(FontFileFinder, ChoosesTheClosestStyleOfAFace) {
  std::vector<FontFiles> installed = {{W("missing.pfb")}};
  for (const char* style : {"Regular", "Bold", "Italic"}) {
    installed.push_back({FontPath(Str_FormatA("type1/urw-base35/NimbusSans-%s.t1", style))});
  }
  const CFontFileFinder finder(installed);
  Program program;
  ASSERT_OK(finder.Load({W("nimbus sans"), 800, false}, &program));
  EXPECT_EQ(program->Info().name, "NimbusSans-Bold");
  ASSERT_OK(finder.Load({W("Nimbus Sans"), 700, true}, &program));
  EXPECT_EQ(program->Info().name, "NimbusSans-Italic");
  EXPECT_CODE(finder.Load({W("Nimbus")}, &program), kErrFontType1Name);
}

}  // namespace
