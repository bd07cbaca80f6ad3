#include "base/win/private_temp_folder.h"

#include "base/io/file_stream.h"
#include "base/io/file_system.h"
#include "tests/support/test_util.h"

namespace {

TEST(PrivateTempFolder, HoldsTheTemporaryFilesWhileItLasts) {
  const WString temp = File_GetTempFolder();
  WString private_folder;
  {
    const CPrivateTempFolder folder(CPrivateTempFolder::kKorrin);
    private_folder = CPrivateTempFolder::Path();
    ASSERT_NE(private_folder, temp);
    EXPECT_EQ(File_GetWorkFolder(), private_folder);
    CFileStream file;
    ASSERT_OK(file.OpenTemp(W("kst")));
    EXPECT_TRUE(file.GetName().starts_with(private_folder)) << file.GetName();
  }
  EXPECT_EQ(File_GetWorkFolder(), temp);
  EXPECT_FALSE(File_IsFolder(private_folder));
}

}  // namespace
