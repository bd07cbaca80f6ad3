#include "pdf/objects/color/color_cache.h"
#include "pdf/objects/color/image_decoder.h"
#include "tests/pdf/objects/pdf_test_util.h"

namespace {

// A document whose objects 4 and up are the given ones.
struct Fixture {
  explicit Fixture(const std::vector<std::string>& objects) {
    EXPECT_OK(OpenText(&document, BuildOnePagePdf("", objects)));
  }
  ErrCode LoadSpace(std::string_view text) {
    return document.Colors().LoadColorSpace(ParseValue(text, &document), &space);
  }
  ErrCode LoadFunction() {
    return document.Colors().FindOrCreateFunction(CPdfObject::Reference(document.GetObject(4)),
                                                  &function);
  }

  CPdfDocument document;
  const CPdfColorSpace* space = nullptr;
  const CPdfFunction* function = nullptr;
};

std::string Program(std::string_view text) {
  return StreamObject("/FunctionType 4/Domain[0 1]/Range[-300 300]", text);
}

TEST(Functions, Evaluate) {
  const std::pair<std::string, double> cases[] = {
      {"<</FunctionType 2/Domain[0 1]/N 2>>", 0.0625},
      {StreamObject("/FunctionType 0/Domain[0 1]/Range[0 1]/Size[2]/BitsPerSample 4", "\x0F"),
       0.25},
      {StreamObject("/FunctionType 0/Domain[0 1]/Range[0 1]/Size[1]/BitsPerSample 8", "\xFF"), 1},
      {"<</FunctionType 3/Domain[0 1]/Bounds[.2]/Encode[0 1 1 0]/Functions[5 0 R 5 0 R]>>", 0.9375},
      {Program("{0.5 ge{1}{2}ifelse}"), 2},
      {Program("{pop -7 3 mod 16 -2 bitshift add}"), 3},
      {Program("{pop -1 0 atan}"), 270},
      {Program("{2 3 3 1 roll}"), 3},
      {Program("{pop 1 0 idiv 1 40 bitshift add}"), 0},
      {Program("{9999 mul}"), 300},
      {Program("{pop pop 1}"), -300},
      {Program("{1 copy 2 copy 4 copy 8 copy 16 copy 32 copy 64 copy 128 copy}"), -300},
  };
  for (const auto& [definition, expected] : cases) {
    Fixture fixture({definition, "<</FunctionType 2/Domain[0 1]/N 1>>"});
    ASSERT_OK(fixture.LoadFunction()) << definition;
    double value = 0.25;
    fixture.function->Evaluate({&value, 1}, {&value, 1});
    EXPECT_DOUBLE_EQ(value, expected) << definition;
  }
}

TEST(Functions, DefinitionsThatLoopAreRefused) {
  Fixture fixture({"<</FunctionType 3/Domain[0 1]/Bounds[]/Encode[0 1]/Functions[4 0 R]>>",
                   "[/Indexed 5 0 R 0 (abc)]"});
  EXPECT_CODE(fixture.LoadFunction(), kErrPdfBadValue);
  EXPECT_CODE(fixture.LoadSpace("[/Pattern 5 0 R]"), kErrPdfBadValue);
}

TEST(ImageDecoder, GivesPixelsAndPalettes) {
  const struct {
    const char* space;
    PdfImageFormat format;
    const char* input;
    const char* row;
    const char* last_palette_entry = "";
  } cases[] = {
      {"/DeviceGray", {nullptr, 4, 2}, "1F", "11FF", "FFFFFFFF"},
      {"[/I/RGB 1<010203040506>]", {nullptr, 1, 8, {1, 0}}, "F0", "F0", "030201FF"},
      // A palette shorter than its highest index is filled out with black.
      {"[/I/RGB 2<010203>]", {nullptr, 8, 1}, "02", "02", "000000FF"},
      {"/DeviceRGB", {nullptr, 8, 2, {}, {0, 9, 0, 9, 0, 9}}, "010203 0A0203", "03020100 03020AFF"},
      {"/DeviceCMYK", {nullptr, 16, 1}, "8000 0000 0000 0000", "FFFF7F"},
      // 16-bit gray becomes levels, as 8-bit gray does, rounded.
      {"/DeviceGray", {nullptr, 16, 3}, "8000 00FF FF80", "8001FF", "FFFFFFFF"},
      {"/DeviceGray", {nullptr, 16, 3, {1, 0}}, "8000 00FF FF80", "7FFE00", "FFFFFFFF"},
      {"[/Lab<</WhitePoint[.9505 1 1.089]>>]",
       {nullptr, 8, 1, {0, 50, 0, 0, 0, 0}},
       "FF0000",
       "777777"},
      {"[/DeviceN[/a/b]/DeviceRGB 4 0 R]", {nullptr, 8, 1}, "FF33", "0033FF"},
      {nullptr, {nullptr, 1, 8, {1, 0}}, "F0", "F0", "000000FF"},
  };
  for (auto test : cases) {
    Fixture fixture({StreamObject("/FunctionType 4/Domain[0 1 0 1]/Range[0 1 0 1 0 1]", "{0}")});
    if (test.space) {
      ASSERT_OK(fixture.LoadSpace(test.space));
      EXPECT_EQ(fixture.space->IsFilledOut(), std::string_view(test.space) == "[/I/RGB 2<010203>]");
    }
    test.format.space = fixture.space;
    CPdfImageDecoder decoder;
    ASSERT_OK(decoder.Setup(test.format));
    Bytes row(decoder.OutputRowSize());
    decoder.ConvertRow(FromHex(test.input), row);
    EXPECT_EQ(row, FromHex(test.row)) << test.input;
    const auto palette = decoder.GetPalette();
    EXPECT_EQ(palette.empty() ? Bytes() : ToBytes(palette.back()),
              FromHex(test.last_palette_entry));
  }
}

}  // namespace
