#include "pdf/objects/streams/data_store.h"

#include "base/io/file_system.h"
#include "base/scope_exit.h"
#include "base/text/unicode.h"
#include "tests/support/test_util.h"

namespace {

// What a document spills may be decrypted: it belongs where the program sweeps after a crash.
TEST(PdfDataStore, SpillsBeyondItsBudgetIntoTheWorkFolder) {
  const CTempFolder folder;
  File_SetWorkFolder(folder.Path());
  const CScopeExit restore([] { File_SetWorkFolder({}); });

  CPdfDataStore store;
  PdfDataBuffer small;
  PdfDataBuffer large;
  ASSERT_OK(store.Store(Bytes(16, 1), &small));
  ASSERT_OK(store.Store(Bytes(65 << 20, 2), &large));
  EXPECT_EQ(small.file, nullptr);
  ASSERT_NE(large.file, nullptr);
  const WString name = dynamic_cast<const CFileStream&>(*large.file).GetName();
  EXPECT_TRUE(name.starts_with(folder.Path())) << Str_ToUtf8(name);

  Bytes back;
  ASSERT_OK(large.Read(&back));
  EXPECT_EQ(back, Bytes(65 << 20, 2));
}

}  // namespace
