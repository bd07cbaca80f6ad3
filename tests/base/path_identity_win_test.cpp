#include <windows.h>

#include "base/io/file_system.h"
#include "base/io/source_file.h"
#include "base/text/path.h"
#include "tests/support/test_util.h"

namespace {

WString ShortName(const WString& path) {
  WString name(MAX_PATH, L'\0');
  const DWORD length = GetShortPathNameW(path.c_str(), name.data(), MAX_PATH);
  return length == 0 || length >= MAX_PATH ? WString() : name.substr(0, length);
}

// Every spelling of one name, whether or not the file is there, and every spelling that the
// system takes to one file; told apart from another file and from a name not there.
TEST(PathIdentity, TellsOneFileByEverySpelling) {
  const CTempFolder folder;
  ASSERT_OK(File_CreateFolders(folder.File("Sub")));
  const WString file = folder.Write("Sub/\u00c4rger und \u03a3orgen.pdf", AsBytes("one"));
  folder.Write("Other.pdf", AsBytes("two"));
  const WString& top = folder.Path();
  const WString sub = Path_Join(top, W("Sub"));
  struct Case {
    WString first;
    WString second;
    bool same;
  };
  std::vector<Case> cases = {
      {file, Path_Join(top, W("Sub\\..\\Sub\\\u00c4rger und \u03a3orgen.pdf")), true},
      {file, Path_Join(top, W("Sub\\.\\\u00c4rger und \u03a3orgen.pdf")), true},
      {file, Path_Join(top, W("Sub/\u00c4rger und \u03a3orgen.pdf")), true},
      {file, Path_Join(top, W("SUB\\\u00e4RGER UND \u03c3ORGEN.PDF")), true},
      {sub, sub + W("\\"), true},
      {sub, Path_Join(top, W("sub\\\\")), true},
      // Not there: by the name alone, in any case and with any separator.
      {Path_Join(top, W("Sub\\\u00e9t\u00e9.pdf")), Path_Join(top, W("sub/\u00c9T\u00c9.PDF")),
       true},
      {file, Path_Join(top, W("Other.pdf")), false},
      {file, Path_Join(top, W("Sub\\new.pdf")), false},
      {sub, top, false},
  };
  // The system's 8.3 names, where it gives them.
  if (const WString short_name = ShortName(file); !short_name.empty() && short_name != file) {
    cases.push_back({file, short_name, true});
    cases.push_back({short_name, Path_Join(top, W("Other.pdf")), false});
  }
  for (const bool in_run : {false, true}) {
    std::optional<CSourceFile::Run> run;
    if (in_run) run.emplace();
    for (const Case& row : cases) {
      EXPECT_EQ(Path_SameFile(row.first, row.second), row.same) << row.first << " " << row.second;
      EXPECT_EQ(Path_SameFile(row.second, row.first), row.same) << row.second << " " << row.first;
    }
  }
  // Keys ask no disk: a name not there and a name there alike.
  EXPECT_EQ(Path_Key(Path_Join(top, W("Sub\\..\\Sub\\x.pdf"))),
            Path_Key(Path_Join(top, W("sub/X.PDF"))));
  EXPECT_NE(Path_Key(file), Path_Key(Path_Join(top, W("Other.pdf"))));
  EXPECT_EQ(Path_Key(W("C:\\")), W("C:\\"));
  EXPECT_EQ(Path_Key(W("c:/a/")), W("C:\\A"));
}

// Within a run a name is looked at once; what the program itself writes, moves or deletes is
// looked at again.
TEST(PathIdentity, LooksAgainAtWhatTheProgramWrote) {
  const CTempFolder folder;
  const WString file = folder.Write("A long name.pdf", AsBytes("one"));
  const WString short_name = ShortName(file);
  if (short_name.empty() || short_name == file) GTEST_SKIP() << "no 8.3 names here";
  const CSourceFile::Run run;
  EXPECT_TRUE(Path_SameFile(short_name, file));
  ASSERT_OK(File_Delete(file));
  EXPECT_FALSE(Path_SameFile(short_name, file));
}

}  // namespace
