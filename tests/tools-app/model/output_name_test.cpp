#include "tools-app/model/text/output_name.h"
#include "base/text/unicode.h"
#include "tests/support/test_util.h"
#include "tools-app/model/text/name_macros.h"

namespace {

// The window's file name and the command line's output are read alike: a folder is taken as it
// is written, a macro only in the name, and a name that no file can have is refused for its part.
TEST(OutputNames, EachFaultIsNamedByItsPart) {
  using enum OutputNameFault::Kind;
  const struct {
    WStringView typed;
    size_t name_offset;
    std::vector<std::pair<OutputNameFault::Kind, WString>> faults;
  } cases[] = {
      {W("x"), 0, {}},
      {W("sub\\x"), 4, {}},
      {W("..\\up/x_<Auto Number>.pdf"), 6, {}},
      {W("C:x.pdf"), 2, {}},
      {W("<Year>\\<File Name>_<Auto Number>"), 7, {{kMacroInFolder, W("<Year>")}}},
      {W("sub\\<Year>\\x"), 11, {{kMacroInFolder, W("<Year>")}}},
      {W("<File Name>/x"), 12, {{kMacroInFolder, W("<File Name>")}}},
      {W("a<b\\c>d"), 0, {{kUnknownMacro, W("<b\\c>")}}},
      {W("x<Foo>"), 0, {{kUnknownMacro, W("<Foo>")}}},
      {W("x<Foo"), 0, {{kUnknownMacro, W("<Foo")}}},
      {W("a?b>c?.pdf"), 0, {{kReservedCharacter, W("?")}, {kReservedCharacter, W(">")}}},
      {W("sub:x\\a|b"), 6, {{kReservedCharacter, W("|")}}},
  };
  for (const auto& [typed, name_offset, expected] : cases) {
    SCOPED_TRACE(Str_ToUtf8(typed));
    EXPECT_EQ(Tool_OutputNameOffset(typed), name_offset);
    std::vector<std::pair<OutputNameFault::Kind, WString>> found;
    for (const OutputNameFault& fault : Tool_FindOutputNameFaults(typed, kMacrosForFileNames))
      found.emplace_back(fault.kind, fault.part);
    EXPECT_EQ(found, expected);
  }
}

TEST(OutputNames, AFaultIsDescribedWhereTheUserGaveIt) {
  using enum OutputNameFault::Kind;
  EXPECT_EQ(
      Tool_DescribeOutputNameFault({kMacroInFolder, W("<Year>")}, W("/o:<Year>\\x"), W("T"), 0),
      W("'<Year>' in /o:<Year>\\x stands in the folder, where no macro is expanded: macros go "
        "in the file name."));
  EXPECT_EQ(Tool_DescribeOutputNameFault({kUnknownMacro, W("<Datum>")}, W("/o:x<Datum>"), W("T"),
                                         kMacroToolName | kMacroFileName | kMacroAutoNumber),
            W("'<Datum>' in /o:x<Datum> is not a name macro of T, which takes <Tool Name>, "
              "<File Name>, <Auto Number>."));
  EXPECT_EQ(
      Tool_DescribeOutputNameFault({kReservedCharacter, W("?")}, W("the file name a?"), W("T"), 0),
      W("'?' in the file name a? is a character that no file name holds."));
}

}  // namespace
