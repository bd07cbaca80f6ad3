#include "base/count_signal.h"
#include "base/io/file_system.h"
#include "base/scope_exit.h"
#include "converter/documents/document_tree.h"
#include "converter/documents/watch_list.h"
#include "converter/driver/driver_profile.h"
#include "converter/printing/print_jobs.h"
#include "tests/support/test_util.h"
#include "ui/window.h"

using namespace std::chrono_literals;
using Paths = std::vector<WString>;

namespace {

class DriverProfileTest : public testing::Test {
 protected:
  ~DriverProfileTest() override { RegDeleteTreeW(HKEY_CURRENT_USER, kRoot); }

  static CRegistryKey Key(const wchar_t* name) {
    return CRegistryKey::Create(HKEY_CURRENT_USER, WString(kRoot) + L"\\" + name);
  }

  static constexpr wchar_t kRoot[] = L"Software\\DriverProfileTest";
  const CRegistryKey stored_ = Key(L"profile");
  const CRegistryKey job_ = Key(L"job");
  const CDriverProfile profile_{Key(L"profile")};
};

}  // namespace

TEST_F(DriverProfileTest, AnEmptyProfileGivesTheDefaults) {
  profile_.WriteJob(job_, L"C:\\Docs\\a.doc", false);
  DWORD count = 0;
  RegQueryInfoKeyW(job_.Get(), {}, {}, {}, {}, {}, {}, &count, {}, {}, {}, {});
  EXPECT_EQ(count, 115u);
  EXPECT_EQ(job_.ReadText(L"Save.FullFileName"), L"C:\\Docs\\%[DocName]");
  EXPECT_EQ(job_.ReadNumber(L"Security.Digisig.Page"), 0xFFFFFFFF);
  EXPECT_FALSE(job_.ReadText(L"Fonts.Embedd.Always"));
  EXPECT_FALSE(profile_.GetViewer());
}

TEST_F(DriverProfileTest, StoredValuesShapeTheJobAndTheViewer) {
  const WString long_folder = L"D:\\" + WString(400, 'x');
  stored_.WriteNumber(L"Save.UseSameFolder", 0);
  stored_.WriteText(L"Save.Folder", long_folder);
  stored_.WriteNumber(L"Security.Digisig.Enable", 1);
  stored_.WriteText(L"Security.Level", L"of the wrong type");
  stored_.WriteText(L"Save.App.Run", L"view.exe");
  stored_.WriteText(L"Save.App.Params", L"/p");
  profile_.WriteJob(job_, L"C:\\Docs\\a.xls", true);
  EXPECT_EQ(job_.ReadText(L"Save.FullFileName"), long_folder + L"\\%[DocName]");
  EXPECT_EQ(job_.ReadNumber(L"Save.WhenExists"), 3u);
  EXPECT_EQ(job_.ReadNumber(L"Security.Level"), 128u);
  EXPECT_EQ(job_.ReadNumber(L"Save.App.Run"), 0u);
  EXPECT_FALSE(job_.ReadNumber(L"Overlay.Enable"));
  EXPECT_EQ(profile_.GetViewer()->CommandFor(L"a /x.pdf").second, L"/p \"a /x.pdf\"");
}

TEST(PrintJobs, ADocumentSucceedsOnlyWhenItsJobsCameAndEnded) {
  CPrintJobs jobs({.quiet = 1ms, .first_job = 1ms, .one_job = 1ms, .page_load = 1ms});
  EXPECT_FALSE(jobs.DescribeNextJob());
  jobs.BeginDocument(L"a.doc", false);
  jobs.OnJobEnded();  // late, from an earlier document
  EXPECT_FALSE(jobs.WaitForJobs());
  jobs.OnJobStarted();
  EXPECT_FALSE(jobs.WaitForJobs());
  jobs.OnJobEnded();
  EXPECT_TRUE(jobs.WaitForJobs());
  EXPECT_FALSE(jobs.DescribeNextJob()->continues_workbook);
  EXPECT_FALSE(jobs.WaitForPage([] { return false; }));
}

TEST(DocumentTree, SortsFilesByTypeAndTakesEachOnce) {
  InitCommonControls();
  CWindow control;
  control.CreateWith({.style = WS_POPUP, .window_class = WC_TREEVIEWW});
  CMyTreeView tree;
  tree.Attach(control);
  for (const wchar_t* path :
       {L"C:\\b.DOC", L"c:\\B.doc", L"C:\\a.txt", L"C:\\x.doc\\notes", L"C:\\t.csv"}) {
    tree.AddFile(path);
  }
  EXPECT_EQ(tree.Documents(OfficeApp::kWord), (Paths{L"C:\\a.txt", L"C:\\b.DOC"}));
  EXPECT_EQ(control.Send(TVM_GETCOUNT), 4 + 3);

  tree.SetUnavailable(OfficeApp::kWord);
  tree.AddFile(L"C:\\c.doc");
  tree.RemoveItemByPath(L"C:\\T.CSV");
  EXPECT_TRUE(tree.IsEmpty());
  EXPECT_EQ(control.Send(TVM_GETCOUNT), 4);
}

TEST(FolderWatcher, ReportsAFileOnceAndOnlyWhenItIsComplete) {
  const CTempFolder folder;
  folder.Write("old.doc", {});
  CCountSignal reported;
  Paths seen;
  const auto listener = [&](const Paths& paths) {
    seen.insert(seen.end(), paths.begin(), paths.end());
    reported.Raise();
  };
  const CFolderWatcher watcher(folder.Path(), listener, {}, 5ms);
  EXPECT_TRUE(watcher.FoundDocumentsAtStart());

  const auto create = [&](const char* name, DWORD attributes) {
    return CScopedHandle(CreateFileW(folder.File(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                     nullptr, CREATE_NEW, attributes, nullptr));
  };
  CScopedHandle slow_copy = create("slow.xls", 0);
  create("locked.doc", FILE_ATTRIBUTE_READONLY);
  const CScopeExit unlock(
      [&] { SetFileAttributesW(folder.File("locked.doc").c_str(), FILE_ATTRIBUTE_NORMAL); });
  ASSERT_TRUE(reported.Take(10s));
  EXPECT_EQ(seen, Paths{folder.File("locked.doc")});
  slow_copy.Reset();
  ASSERT_TRUE(reported.Take(10s));
  EXPECT_EQ(seen, (Paths{folder.File("locked.doc"), folder.File("slow.xls")}));
}

// A new version copied or moved over a document is reported as a document anew; a file that no
// document type takes is reported to be named, and the converter's own PDF files are not.
TEST(FolderWatcher, ReportsANewVersionAndFilesOfEveryTypeButPdf) {
  const CTempFolder folder;
  folder.Write("a.doc", AsBytes("first"));
  folder.Write("b.doc", AsBytes("first"));
  CCountSignal reported;
  Paths seen;
  const auto listener = [&](const Paths& paths) {
    seen.insert(seen.end(), paths.begin(), paths.end());
    reported.Raise();
  };
  const CFolderWatcher watcher(folder.Path(), listener, {}, 5ms);
  const auto next = [&] {
    seen.clear();
    EXPECT_TRUE(reported.Take(10s));
    return seen;
  };
  folder.Write("a.doc", AsBytes("second version"));
  EXPECT_EQ(next(), Paths{folder.File("a.doc")});
  folder.Write("new.doc", AsBytes("third"));
  EXPECT_EQ(next(), Paths{folder.File("new.doc")});
  ASSERT_TRUE(MoveFileExW(folder.File("new.doc").c_str(), folder.File("b.doc").c_str(),
                          MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(next(), Paths{folder.File("b.doc")});
  // Written over in place with its size, and its times set back, as a copy that keeps them leaves
  // it.
  {
    const CScopedHandle file(CreateFileW(folder.File("b.doc").c_str(), GENERIC_READ | GENERIC_WRITE,
                                         0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(file);
    FILETIME created, accessed, written;
    ASSERT_TRUE(GetFileTime(file.Get(), &created, &accessed, &written));
    DWORD count = 0;
    ASSERT_TRUE(WriteFile(file.Get(), "fifth", 5, &count, nullptr));
    ASSERT_TRUE(SetFileTime(file.Get(), &created, &accessed, &written));
  }
  EXPECT_EQ(next(), Paths{folder.File("b.doc")});
  folder.Write("out.pdf", AsBytes("%PDF"));
  folder.Write("report.docx", AsBytes("PK"));
  EXPECT_EQ(next(), Paths{folder.File("report.docx")});
}

TEST(WatchList, HoldsEachFolderOnce) {
  const CTempFolder folder;
  const WString list = folder.Write("folders.wch", AsBytes("C:\\In\n\r\nc:\\in\\\r\nD:\\"));
  EXPECT_EQ(Conv_LoadWatchedFolders(list), (Paths{L"C:\\In\\", L"D:\\"}));
  EXPECT_EQ(Conv_LoadWatchedFolders(folder.File("new.wch")), Paths{});
  EXPECT_TRUE(File_Exists(folder.File("new.wch")));
}

// A list whose reading was a guess, or whose line did not decode, is said to be so; one whose bytes
// decide is not.
TEST(WatchList, SaysWhereItsReadingIsInDoubt) {
  const CTempFolder folder;
  const struct {
    std::string_view bytes;
    std::wstring_view doubt;
  } kCases[] = {
      {"\xAB\x30\xCA\x30", L"though it may be UTF-16 little-endian"},
      {"C:\\In\r\nC:\\a\x81\r\n", L"Lines 2 hold bytes that cannot be read as code page 1252"},
      {"C:\\In\r\nC:\\Caf\xE9\r\n", L""},
  };
  for (const auto& row : kCases) {
    WString doubt = L"unset";
    Conv_LoadWatchedFolders(folder.Write("folders.wch", AsBytes(row.bytes)), &doubt);
    EXPECT_EQ(doubt.empty(), row.doubt.empty());
    EXPECT_NE(doubt.find(row.doubt), WString::npos);
  }
}

// A folder named beyond the code page comes back as it was named; the others stay in the code
// page, as earlier versions wrote and read them.
TEST(WatchList, KeepsEveryFolderAsItIsNamed) {
  const CTempFolder folder;
  const WString list = folder.File("folders.wch");
  const Paths kLists[] = {{L"C:\\Caf\u00E9\\", L"D:\\\u20AC\\"},
                          {L"C:\\\u041F\u0440\u0438\u0451\u043C\\", L"D:\\\u4E2D\\"}};
  for (const Paths& folders : kLists) {
    Conv_SaveWatchedFolders(list, folders);
    EXPECT_EQ(Conv_LoadWatchedFolders(list), folders);
  }
  Bytes content;
  Conv_SaveWatchedFolders(list, Paths{L"C:\\Caf\u00E9\\"});
  ASSERT_EQ(File_ReadAll(list, &content), kOk);
  EXPECT_EQ(AsText(content), "C:\\Caf\xE9\\\r\n");
}
