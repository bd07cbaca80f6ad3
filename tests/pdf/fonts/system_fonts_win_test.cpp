#include "pdf/fonts/system_fonts.h"
#include "tests/support/test_util.h"

namespace {

TEST(SystemFonts, EachStyleOfAFaceIsItsOwnProgram) {
  for (const int weight : {400, 700}) {
    for (const bool italic : {false, true}) {
      std::shared_ptr<const CFontProgram> program;
      ASSERT_OK(Font_OpenSystemFont({L"Arial", weight, italic}, &program));
      EXPECT_EQ(program->Info().weight, weight) << program->Info().name;
      EXPECT_EQ(program->Info().italic_angle != 0, italic) << program->Info().name;
      EXPECT_EQ(program->CodeWidth(FontForm::kOneByte, 'A'), weight == 400 ? 667 : 722);
    }
  }
}

TEST(SystemFonts, AMissingFaceGetsASubstitute) {
  std::shared_ptr<const CFontProgram> program;
  ASSERT_OK(Font_OpenSystemFont({L"No Such Face"}, &program));
  EXPECT_TRUE(program->OneByteCode('A'));
  EXPECT_CODE(Font_OpenSystemFont({}, &program), kErrFontName);
}

}  // namespace
