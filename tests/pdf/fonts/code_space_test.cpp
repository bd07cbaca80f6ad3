#include "pdf/fonts/codes/code_space.h"
#include "tests/support/test_util.h"

namespace {

std::vector<size_t> Cut(const CCodeSpace& space, std::string_view hex) {
  const Bytes bytes = FromHex(hex);
  std::vector<size_t> lengths;
  for (size_t i = 0; i < bytes.size(); i += lengths.back()) {
    lengths.push_back(space.CodeLength(ByteSpan(bytes).subspan(i)));
  }
  return lengths;
}

TEST(CodeSpace, PredefinedCMapsCutCodesOfTheirLengths) {
  const std::tuple<const char*, const char*, std::vector<size_t>> cases[] = {
      {"90ms-RKSJ-V", "41 8140 A0 E040 9FFC", {1, 2, 1, 2, 2}},
      {"83pv-RKSJ-H", "FD 41", {1, 1}},
      {"EUC-H", "41 8EB1 A4A2", {1, 2, 2}},
      {"GBK2K-H", "41 8140 81308130 7F FE39FE39", {1, 2, 4, 1, 4}},
      {"GBpc-EUC-V", "A1A1 FD 41", {2, 1, 1}},
      {"CNS-EUC-H", "41 A1A1 8EA2A1A1", {1, 2, 4}},
      {"B5pc-H", "A440 FD", {2, 1}},
      {"KSCpc-EUC-H", "84 A141 FE", {1, 2, 1}},
      {"KSCms-UHC-HW-H", "8141 20", {2, 1}},
      {"UniKS-UTF16-H", "0041 D83DDE00 E000", {2, 4, 2}},
      {"UniJIS-UCS2-HW-V", "0041 D800", {2, 2}},
      {"H", "2121 7E7E", {2, 2}},
      // The end of the string cuts the last code short.
      {"Identity-V", "0041 00", {2, 1}},
  };
  for (const auto& [name, hex, lengths] : cases) {
    const CCodeSpace* space = Font_FindPredefinedCodeSpace(name);
    ASSERT_NE(space, nullptr) << name;
    EXPECT_EQ(Cut(*space, hex), lengths) << name;
  }
  EXPECT_EQ(Font_FindPredefinedCodeSpace("Potato-H"), nullptr);
}

// Bytes outside every range take the length of the range whose bounds most of them keep.
TEST(CodeSpace, BytesOutsideTheRangesTakeTheLengthOfTheClosestRange) {
  CCodeSpace space;
  EXPECT_FALSE(space.Add(FromHex("00"), FromHex("FFFF")));
  ASSERT_TRUE(space.Add(FromHex("00"), FromHex("7F")));
  ASSERT_TRUE(space.Add(FromHex("8140"), FromHex("9FFC")));
  ASSERT_TRUE(space.Add(FromHex("E0408140"), FromHex("E0FE9FFC")));
  EXPECT_EQ(Cut(space, "8120 E0418000 FF 41"), (std::vector<size_t>{2, 4, 1, 1}));
}

}  // namespace
