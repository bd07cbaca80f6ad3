#include "base/win/host_folder.h"

#include "base/io/replacing_file.h"
#include "base/win/scoped_handle.h"
#include "tests/support/test_util.h"

namespace {

bool RunsUnderWine() {
  return Sys_GetFunction<void (*)()>(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
}

TEST(HostFolder, GivesNoPathForANameThatWasTakenOrGivenOrNeedsTheSystem) {
  const CTempFolder folder;
  folder.Write("Taken.pdf", AsBytes("mine"));
  CHostFolder host(folder.Path());
  if (!RunsUnderWine()) GTEST_SKIP() << "only Wine names files by their host paths";
  EXPECT_NE(host.NewFilePath(L"Given.pdf"), L"");
  for (const WStringView name :
       {L"taKEN.PDF", L"given.PDF", L"Given.pdf", L"con.pdf", L"Lpt1.txt", L"nul", L"A~1.pdf",
        L"\u00e9t\u00e9.pdf", L"a.", L"a ", L"a:b", L""}) {
    EXPECT_EQ(host.NewFilePath(name), L"") << WString(name);
  }
  EXPECT_NE(host.NewFilePath(L"taken2.pdf"), L"");
}

TEST(HostFolder, FilesCreatedByTheirHostPathsAreFoundByTheirOwnNames) {
  const CTempFolder folder;
  CHostFolder host(folder.Path());
  const WString path = host.NewFilePath(L"new.pdf");
  if (!RunsUnderWine()) GTEST_SKIP() << "only Wine names files by their host paths";
  ASSERT_NE(path, L"");
  for (const bool commit : {false, true}) {
    CReplacingFile file;
    ASSERT_OK(file.OpenNew(path));
    ASSERT_OK(file.Stream().WriteText("new"));
    if (commit) {
      ASSERT_OK(file.Commit());
    }
  }
  EXPECT_EQ(folder.CountEntries(), 1u);
  EXPECT_EQ(AsText(folder.Read("new.pdf")), "new");
  CReplacingFile again;
  EXPECT_CODE(again.OpenNew(path), kErrFileExists);
}

}  // namespace
