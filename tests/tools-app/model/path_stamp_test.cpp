#include <filesystem>
#include <fstream>
#include <functional>

#include "base/io/file_system.h"
#include "base/io/source_file.h"
#include "base/win/scoped_handle.h"
#include "tests/support/test_util.h"
#include "tools-app/model/items/path_info.h"

namespace {

const Bytes kFirst = {'1', '2', '3', '4'};
const Bytes kSecond = {'5', '6', '7', '8'};

// Writes into the file itself and sets its times back, as a copy that keeps times leaves it.
void WriteKeepingTimes(const WString& path, const Bytes& content) {
  const CScopedHandle file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                       OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(file);
  FILETIME created, accessed, written;
  ASSERT_TRUE(GetFileTime(file.Get(), &created, &accessed, &written));
  DWORD count = 0;
  ASSERT_TRUE(
      WriteFile(file.Get(), content.data(), static_cast<DWORD>(content.size()), &count, nullptr));
  ASSERT_TRUE(SetFileTime(file.Get(), &created, &accessed, &written));
}

// The source gate's answer for each way a file goes from the state that was queried, and whether
// a reading by name or through a held handle takes it as read.
TEST(PathStamp, EachChangeOfAFileGetsOneAnswer) {
  const struct {
    const char* name;
    std::function<void(const WString&)> change;
    SourceChange expected;
    bool by_name;
    bool through_handle;
  } cases[] = {
      {"nothing", [](const WString&) {}, SourceChange::kNone, true, true},
      {"written with its size and times set back",
       [](const WString& path) { WriteKeepingTimes(path, kSecond); }, SourceChange::kTimeOfChange,
       false, false},
      {"grown in place",
       [](const WString& path) {
         std::ofstream(std::filesystem::path(path), std::ios::binary | std::ios::app) << "more";
       },
       SourceChange::kWritten, false, false},
      {"replaced by another",
       [](const WString& path) {
         ASSERT_OK(File_WriteAll(path + W(".new"), kSecond));
         ASSERT_OK(File_Replace(path + W(".new"), path));
       },
       SourceChange::kReplaced, false, true},
      {"removed", [](const WString& path) { ASSERT_OK(File_Delete(path)); }, SourceChange::kGone,
       false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CTempFolder folder;
    const WString path = folder.Write("a.pdf", kFirst);
    CPathInfo info;
    info.SetPath(path, true);
    Sleep(20);
    c.change(path);
    EXPECT_EQ(info.Change(), c.expected);
    EXPECT_EQ(CSourceFile::HoldsAsRead(c.expected, SourceReading::kByName), c.by_name);
    EXPECT_EQ(CSourceFile::HoldsAsRead(c.expected, SourceReading::kThroughHandle),
              c.through_handle);
  }
}

// A change of the time of change alone holds only where what the file holds is what was read, as
// after a rename away and back; that time is then taken.
TEST(PathStamp, TheTimeOfChangeAloneHoldsWhereTheContentIsAsRead) {
  const CTempFolder folder;
  for (const bool written : {false, true}) {
    const WString path = folder.Write("a.pdf", kFirst);
    CPathInfo info;
    info.SetPath(path, true);
    const std::optional<Md5Digest> content = Tool_DigestFile(path);
    Sleep(20);
    WriteKeepingTimes(path, written ? kSecond : kFirst);
    EXPECT_FALSE(info.HoldsAsRead());
    EXPECT_EQ(info.HoldsAsRead(content), !written) << written;
    EXPECT_EQ(info.Change() == SourceChange::kNone, !written) << written;
  }
}

// A rename changes the file's time of change; only the program's own keeps the file current.
TEST(PathStamp, TheProgramsOwnMoveKeepsTheFileCurrentUnlessItChangedBefore) {
  const CTempFolder folder;
  for (const bool changed : {false, true}) {
    const WString path = folder.Write("a.pdf", kFirst);
    const WString moved = folder.File("moved.pdf");
    CPathInfo info;
    info.SetPath(path, true);
    Sleep(20);
    if (changed) WriteKeepingTimes(path, kSecond);
    const bool held = info.HoldsAsRead();
    ASSERT_OK(File_Move(path, moved));
    info.FollowMove(moved, held);
    EXPECT_EQ(info.Path(), moved);
    EXPECT_EQ(info.HoldsAsRead(), !changed) << changed;
    ASSERT_OK(File_Delete(moved));
  }
}

}  // namespace
