#include <windows.h>

#include <vector>

#include "base/io/file_system.h"
#include "base/text/path.h"
#include "base/win/scoped_handle.h"
#include "tests/support/test_util.h"

namespace {

using WineUnixName = char* (*)(const wchar_t*);

WString ShortName(const WString& path) {
  WString name(MAX_PATH, L'\0');
  const DWORD length = GetShortPathNameW(path.c_str(), name.data(), MAX_PATH);
  return length == 0 || length >= MAX_PATH ? WString() : name.substr(0, length);
}

// Under Wine every file is reached through the drive that maps the host's root as well.
WString ThroughHostRoot(const WString& path) {
  const auto unix_name =
      Sys_GetFunction<WineUnixName>(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
  if (!unix_name) return {};
  char* name = unix_name(path.c_str());
  if (!name) return {};
  WString result = L"Z:";
  for (const char* c = name; *c; ++c) result += *c == '/' ? L'\\' : WChar(*c);
  HeapFree(GetProcessHeap(), 0, name);
  return result;
}

struct Spelling {
  const char* what;
  WString folder;  // of "Long Folder Name", the file's folder
};

// Every way in to one folder, for the file that is there and for one that is not there yet.
std::vector<Spelling> SpellingsOf(const WString& top, const WString& folder) {
  std::vector<Spelling> spellings = {
      {"a\\..\\b", top + L"\\Long Folder Name\\..\\Long Folder Name"},
      {".\\", top + L"\\.\\Long Folder Name\\."},
      {"/ for \\", top + L"/Long Folder Name/"},
      {"case", top + L"\\LONG folder NAME"},
      {"8.3 name", ShortName(folder)},
      {"host root", ThroughHostRoot(folder)},
  };
  const WString link = top + L"\\link";
  // Some systems say yes and make none; the end-to-end tests make links on the host.
  if (CreateSymbolicLinkW(link.c_str(), folder.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY) &&
      File_Exists(link)) {
    spellings.push_back({"link", link});
  }
  return spellings;
}

TEST(PathSameFile, TellsEverySpellingOfAFileOrFolderAsOneAndKeysItAlike) {
  const CTempFolder top;
  const WString folder = top.Path() + L"\\Long Folder Name";
  ASSERT_OK(File_CreateFolders(folder));
  const WString file = folder + L"\\Some Long File Name.pdf";
  const WString later = folder + L"\\Written Later.pdf";
  ASSERT_OK(File_WriteAll(file, AsBytes("%PDF-1.4")));
  const WString later_key = Path_Key(later);
  for (const Spelling& spelling : SpellingsOf(top.Path(), folder)) {
    if (spelling.folder.empty()) continue;  // the file system gives no such name
    SCOPED_TRACE(spelling.what);
    const WString same_file = spelling.folder + L"\\Some Long File Name.pdf";
    EXPECT_TRUE(Path_SameFile(spelling.folder, folder));
    EXPECT_TRUE(Path_SameFile(same_file, file));
    EXPECT_EQ(Path_Key(spelling.folder), Path_Key(folder));
    EXPECT_EQ(Path_Key(same_file), Path_Key(file));
    // A file that is not there yet is one by its folder, and keeps its key once written.
    EXPECT_TRUE(Path_SameFile(spelling.folder + L"\\Written Later.pdf", later));
    EXPECT_EQ(Path_Key(spelling.folder + L"\\Written Later.pdf"), later_key);
    EXPECT_FALSE(Path_SameFile(same_file, later));
    EXPECT_FALSE(Path_SameFile(spelling.folder, file));
    EXPECT_NE(Path_Key(same_file), later_key);
  }
  ASSERT_OK(File_WriteAll(later, AsBytes("%PDF-1.4")));
  EXPECT_EQ(Path_Key(later), later_key);
  EXPECT_FALSE(Path_SameFile(file, later));
  // Where nothing of it exists the full path decides.
  EXPECT_TRUE(Path_SameFile(L"Q:\\none\\..\\x.pdf", L"q:/X.PDF"));
  EXPECT_FALSE(Path_SameFile(L"Q:\\none\\x.pdf", L"Q:\\x.pdf"));
}

}  // namespace
