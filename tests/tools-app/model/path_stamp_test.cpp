#include "base/io/file_system.h"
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

TEST(PathStamp, AWriteThatPutsTheSizeAndTimesBackIsAChange) {
  const CTempFolder folder;
  const WString path = folder.Write("a.pdf", kFirst);
  CPathInfo info;
  info.SetPath(path, true);
  ASSERT_TRUE(info.IsCurrent());
  const FileStamp before = FileStamp::Of(path);
  Sleep(20);
  WriteKeepingTimes(path, kSecond);
  const FileStamp after = FileStamp::Of(path);
  EXPECT_EQ(after.size, before.size);
  EXPECT_EQ(after.write_time, before.write_time);
  EXPECT_EQ(after.identity, before.identity);
  EXPECT_NE(after, before);
  EXPECT_FALSE(info.IsCurrent());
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
    const bool current = info.IsCurrent();
    ASSERT_OK(File_Move(path, moved));
    info.FollowMove(moved, current);
    EXPECT_EQ(info.Path(), moved);
    EXPECT_EQ(info.IsCurrent(), !changed) << changed;
    ASSERT_OK(File_Delete(moved));
  }
}

}  // namespace
