#include <filesystem>

#include "base/io/file_system.h"
#include "base/text/unicode.h"
#include "tests/support/test_util.h"

namespace {

// The host's links, which a program under Windows meets as folders of their own.
TEST(PathSameFile, TellsAFolderThroughALinkAsOneAndKeysItAlike) {
  const CTempFolder top;
  const WString folder = top.Path() + u"/folder";
  ASSERT_OK(File_CreateFolders(folder));
  std::filesystem::create_directory_symlink(std::filesystem::path(folder),
                                            std::filesystem::path(top.Path() + u"/link"));
  ASSERT_OK(File_WriteAll(folder + u"/a.pdf", AsBytes("%PDF-1.4")));
  for (const WString& spelling : {top.Path() + u"/link", top.Path() + u"/link/../folder/."}) {
    SCOPED_TRACE(Str_ToUtf8(spelling));
    EXPECT_TRUE(Path_SameFile(spelling, folder));
    EXPECT_EQ(Path_Key(spelling), Path_Key(folder));
    EXPECT_EQ(Path_Key(spelling + u"/a.pdf"), Path_Key(folder + u"/a.pdf"));
    EXPECT_EQ(Path_Key(spelling + u"/later.pdf"), Path_Key(folder + u"/later.pdf"));
    EXPECT_NE(Path_Key(spelling + u"/a.pdf"), Path_Key(folder + u"/later.pdf"));
  }
}

}  // namespace
