#include <gmock/gmock.h>

#include "base/text/bidi.h"

namespace {

// Each line as written, its paragraph's direction, and the order from left to right in which it is
// drawn.
TEST(Bidi, ALineIsDrawnInTheOrderThatItIsRead) {
  const struct {
    const char* name;
    WString line;
    bool right_to_left;
    WString visual;
  } cases[] = {
      {"Hebrew", W("\u05E9\u05DC\u05D5\u05DD"), true, W("\u05DD\u05D5\u05DC\u05E9")},
      {"Hebrew among Latin", W("say \u05E9\u05DC\u05D5\u05DD now"), false,
       W("say \u05DD\u05D5\u05DC\u05E9 now")},
      {"Latin in Hebrew", W("\u05E9\u05DC\u05D5\u05DD world"), true,
       W("world \u05DD\u05D5\u05DC\u05E9")},
      {"a number keeps its order", W("\u05E9\u05E0\u05EA 2024"), true,
       W("2024 \u05EA\u05E0\u05E9")},
      // The sign is a neutral beside a blank, set in the paragraph's direction.
      {"a number with a sign before it", W("\u05DE\u05D7\u05D9\u05E8 -5.25%"), true,
       W("5.25%- \u05E8\u05D9\u05D7\u05DE")},
      {"brackets are mirrored", W("(\u05E9\u05DC\u05D5\u05DD)"), true,
       W("(\u05DD\u05D5\u05DC\u05E9)")},
      {"a full stop ends the sentence at its left", W("\u05E9\u05DC\u05D5\u05DD."), true,
       W(".\u05DD\u05D5\u05DC\u05E9")},
      {"two Hebrew words in a Latin line", W("a \u05D0\u05D1 \u05D2\u05D3 b"), false,
       W("a \u05D3\u05D2 \u05D1\u05D0 b")},
      // Joined forms: seen initial, lam with alef final, meem isolated.
      {"Arabic", W("\u0633\u0644\u0627\u0645"), true, W("\uFEE1\uFEFC\uFEB3")},
      {"Arabic digits", W("\u0631\u0642\u0645 \u0661\u0662"), true,
       W("\u0661\u0662 \uFEE2\uFED7\uFEAD")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Str_VisualLine(c.line, c.right_to_left), c.visual);
  }
}

TEST(Bidi, ArabicLettersJoinTheirNeighbours) {
  // Beh initial, yeh medial, teh final; a mark between two letters does not part them.
  EXPECT_EQ(Str_ShapeArabic(W("\u0628\u064A\u062A")), W("\uFE91\uFEF4\uFE96"));
  EXPECT_EQ(Str_ShapeArabic(W("\u0628\u064E\u062A")), W("\uFE91\u064E\uFE96"));
  // Dal joins only to the letter before it: the beh after it stands alone.
  EXPECT_EQ(Str_ShapeArabic(W("\u062F\u0628")), W("\uFEA9\uFE8F"));
  EXPECT_EQ(Str_ShapeArabic(W("\u0644\u0627 x")), W("\uFEFB x"));
  EXPECT_EQ(Str_ShapeArabic(W("plain")), W("plain"));
}

TEST(Bidi, AParagraphTakesTheDirectionOfItsFirstStrongLetter) {
  EXPECT_EQ(Str_IsRightToLeft(W("12 \u05E9\u05DC\u05D5\u05DD abc")), true);
  EXPECT_EQ(Str_IsRightToLeft(W("- abc \u05E9")), false);
  EXPECT_EQ(Str_IsRightToLeft(W("12 .")), std::nullopt);
  EXPECT_TRUE(Str_HasRightToLeft(W("abc \u0661")));
  EXPECT_FALSE(Str_HasRightToLeft(W("abc 12 \u00E9")));
}

}  // namespace

// The one table of classes answers for every code point, outside the Basic Multilingual Plane too.
TEST(Bidi, EachCharacterHasTheDirectionOfItsClass) {
  const std::pair<char32_t, TextDirection> cases[] = {
      {'a', TextDirection::kLeftToRight},     {0x4E2D, TextDirection::kLeftToRight},
      {0x05D0, TextDirection::kRightToLeft},  {0x0627, TextDirection::kRightToLeft},
      {0xFEFB, TextDirection::kRightToLeft},  {0x10900, TextDirection::kRightToLeft},
      {0x1E900, TextDirection::kRightToLeft}, {'7', TextDirection::kNumber},
      {0x0663, TextDirection::kNumber},       {0x06F3, TextDirection::kNumber},
      {' ', TextDirection::kNeutral},         {0x2003, TextDirection::kNeutral},
      {0xFEFF, TextDirection::kNeutral},      {0x200F, TextDirection::kRightToLeft},
      {0x05B8, TextDirection::kNeutral},      {0x064E, TextDirection::kNeutral},
      {0x0301, TextDirection::kNeutral},      {'(', TextDirection::kNeutral},
      {0x2192, TextDirection::kNeutral},      {0x05EB, TextDirection::kRightToLeft},
  };
  for (const auto& [c, direction] : cases) {
    EXPECT_EQ(Str_DirectionOf(c), direction) << std::hex << static_cast<uint32_t>(c);
  }
  EXPECT_TRUE(Str_IsNumberSign('%'));
  EXPECT_TRUE(Str_IsNumberSign(0x20AA));
  EXPECT_FALSE(Str_IsNumberSign('-'));
}

TEST(Bidi, MirroredCharactersComeInPairs) {
  const std::pair<char32_t, char32_t> cases[] = {
      {'(', ')'},       {']', '['},       {0xAB, 0xBB}, {0x2264, 0x2265},
      {0x300C, 0x300D}, {0x2208, 0x220B}, {'a', 'a'},   {0x05D0, 0x05D0}};
  for (const auto& [c, mirrored] : cases) {
    EXPECT_EQ(Str_MirroredOf(c), mirrored) << std::hex << static_cast<uint32_t>(c);
    EXPECT_EQ(Str_MirroredOf(mirrored), c) << std::hex << static_cast<uint32_t>(c);
  }
}
