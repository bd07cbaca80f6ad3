#include "base/io/file_stream.h"
#include "base/io/file_system.h"
#include "base/io/process_tag.h"
#include "base/io/replacing_file.h"
#include "base/text/path.h"
#include "base/text/unicode.h"
#include "tests/support/test_util.h"

namespace {

// A file that a writer holds, or that was written of late, stays whatever its name says.
TEST(DeleteUnused, TakesOnlyAFileThatNobodyHoldsAndNobodyWroteOfLate) {
  const CTempFolder folder;
  CReplacingFile writer;
  ASSERT_OK(writer.Open(folder.File("a.pdf")));
  ASSERT_OK(writer.Stream().WriteText("part"));
  const WString read = folder.Write("read", AsBytes("b"));
  CFileStream reader;
  ASSERT_OK(reader.OpenForReading(read));
  for (const WString& held : {writer.Stream().GetName(), read}) {
    EXPECT_CODE(File_DeleteUnused(held, 0), kErrFileInUse);
    EXPECT_TRUE(File_Exists(held));
  }

  const WString fresh = folder.Write("fresh", AsBytes("c"));
  EXPECT_CODE(File_DeleteUnused(fresh, 3600), kErrFileInUse);
  EXPECT_TRUE(File_Exists(fresh));
  EXPECT_OK(File_DeleteUnused(fresh, 0));
  EXPECT_FALSE(File_Exists(fresh));
  EXPECT_CODE(File_DeleteUnused(fresh, 0), kErrFileNotFound);
}

TEST(ReplacingFile, KnowsTheUnfinishedFilesOfARunningProcessForItsOwn) {
  const CTempFolder folder;
  CReplacingFile running;
  ASSERT_OK(running.Open(folder.File("a.pdf")));
  const WString name(Path_FileName(running.Stream().GetName()));
  EXPECT_TRUE(name.starts_with(W("~pk") + File_ProcessTag() + W("-"))) << Str_ToUtf8(name);
  EXPECT_FALSE(CReplacingFile::IsLeftBehind(name));
  EXPECT_FALSE(File_IsProcessGone(File_ProcessTag()));
  // No process started at time 0, whichever has the id now.
  EXPECT_TRUE(File_IsProcessGone(W("4000-0000000000000000")));
}

}  // namespace
