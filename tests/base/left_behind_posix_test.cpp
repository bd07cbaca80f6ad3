#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "base/io/file_stream.h"
#include "base/io/replacing_file.h"
#include "base/text/format.h"
#include "base/text/path.h"
#include "base/text/unicode.h"
#include "tests/support/test_util.h"

namespace {

// The tag of a child that has ended, whose id the system does not give again so soon.
WString EndedProcessTag() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return Str_Format(W("%u-0"), static_cast<uint32_t>(child));
}

TEST(ReplacingFile, TellsTheUnfinishedFilesOfAProcessThatEnded) {
  const CTempFolder folder;
  CReplacingFile running;
  ASSERT_OK(running.Open(folder.File("a.pdf")));
  const WString ended = EndedProcessTag();
  const struct {
    WString name;
    bool is_left_behind;
    bool is_unowned;
  } kCases[] = {
      {WString(Path_FileName(running.Stream().GetName())), false, false},
      {W("~pk") + ended + W("-0123ABCD.tmp"), true, false},
      {W("~pk") + ended + W("-0123abcd.tmp"), true, false},
      {W("~pk") + ended + W("-0123ABC.tmp"), false, false},
      {W("~pk") + ended + W("-0123ABCD.pdf"), false, false},
      {W("~pkx-0-0123ABCD.tmp"), false, false},
      {W("~pk-0-0123ABCD.tmp"), false, false},
      // The form of earlier builds, which names no process.
      {W("~pk0123ABCD.tmp"), false, true},
      {W("~PK0123ABCD.TMP"), false, true},
      {W("~Pk89ABCDEF.tmp"), false, true},
      {W("~pk0123ABCF.Tmp"), false, true},
      {W("~PK") + ended + W("-0123ABCD.TMP"), true, false},
      {W("~pk0123abcd.tmp"), false, true},
      {W("~pkDeadBeef.Tmp"), false, true},
      {W("~pk0123ABCDE.tmp"), false, false},
      {W("~pk0123ABC.tmp"), false, false},
      {W("~pkNotesAB.tmp"), false, false},
      {W("~pk0123ABCD.txt"), false, false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(CReplacingFile::IsLeftBehind(c.name), c.is_left_behind) << Str_ToUtf8(c.name);
    EXPECT_EQ(CReplacingFile::IsUnowned(c.name), c.is_unowned) << Str_ToUtf8(c.name);
  }
}

// Opening a file beside a target first clears the folder of what killed runs left there.
TEST(ReplacingFile, RemovesWhatEndedRunsLeftBesideItsTargetAndNothingElse) {
  const CTempFolder folder;
  const WString ended = EndedProcessTag();
  // Not through a replacing file, which would clear the folder now.
  const auto place = [&](const WString& name, std::chrono::hours age) {
    const std::filesystem::path path(folder.File(Str_ToUtf8(name)));
    CFileStream file;
    ASSERT_OK(file.Open(path.u16string(), FileDisposition::kCreateNew, StreamAccess::kReadWrite));
    ASSERT_OK(file.Close());
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - age);
  };
  const std::chrono::hours kLongAgo(2), kNow(0);
  place(W("~pk") + ended + W("-0123ABCD.tmp"), kNow);
  place(W("~pk0123ABCD.tmp"), kLongAgo);
  place(W("~PK89ABCDEF.TMP"), kLongAgo);
  place(W("~pk0123ABCE.tmp"), kNow);
  place(W("~pk0123abcd.tmp"), kLongAgo);
  place(W("~pkNotes.tmp"), kLongAgo);

  CReplacingFile running;
  ASSERT_OK(running.Open(folder.File("a.pdf")));
  std::vector<WString> left = File_ListFileNames(folder.Path());
  std::ranges::sort(left);
  // Of what was left long ago, the case of its letters counts for nothing.
  const std::vector<WString> kKept = {
      W("~pk0123ABCE.tmp"), WString(Path_FileName(running.Stream().GetName())), W("~pkNotes.tmp")};
  std::vector<WString> expected = kKept;
  std::ranges::sort(expected);
  EXPECT_EQ(left, expected);
}

}  // namespace
