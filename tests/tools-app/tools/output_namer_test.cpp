#include <algorithm>
#include <filesystem>

#include "base/io/file_system.h"
#include "base/io/replacing_file.h"
#include "base/text/format.h"
#include "base/text/unicode.h"
#include "tests/support/test_util.h"
#include "tools-app/settings/application_object.h"
#include "tools-app/settings/keys.h"
#include "tools-app/tools/pdf_tools/split_merge_tool.h"
#include "tools-app/tools/pipeline/output_namer.h"

namespace {

constexpr int kBatch = 128;

class QueuedOutputs : public testing::Test {
 protected:
  void TearDown() override { App_GetSecondFileList().DeleteAll(); }

  // One Save stage of a long run that queues `count` files named p_<Auto Number>.pdf, and ends.
  bool Save(int count) {
    const std::unique_ptr<CWizardTool> tool = Tool_CreateSplitMerge();
    tool->Settings().SetInt(kKeyGeneralDestinationUseSourceFolder, false);
    tool->Settings().SetText(kKeyGeneralDestinationFolderName, folder_.Path());
    tool->Settings().SetText(kKeyGeneralDestinationFileName, W("p_<Auto Number>"));
    CStageListener listener;
    COutputNamer namer(*tool, listener, W("pdf"), kBatch);
    if (!namer.PrepareFolder() || !namer.CanQueue(W("in.pdf"))) return false;
    for (int index = 0; index < count; ++index) {
      if (!namer.Queue(W("in.pdf"), Bytes(1 + index % 7, uint8_t{0x78}))) return false;
    }
    const bool flushed = namer.Flush();
    App_GetSecondFileList().DeleteAll();
    return flushed;
  }

  // The numbers of the folder's files, in order.
  std::vector<int> Numbers() const {
    std::vector<int> numbers;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
      int number = 0;
      EXPECT_EQ(std::sscanf(entry.path().filename().string().c_str(), "p_%d.pdf", &number), 1);
      numbers.push_back(number);
    }
    std::ranges::sort(numbers);
    return numbers;
  }

  CTempFolder folder_;
};

std::vector<int> Range(int first, int last) {
  std::vector<int> numbers;
  for (int number = first; number <= last; ++number) numbers.push_back(number);
  return numbers;
}

// Where a batch's names are all taken, creating its files only tests each name, and the task that
// fills them runs in step with the one that creates them: the hand-over of a batch's last file must
// never be lost. A lost one was seen in about one such batch of a thousand.
TEST_F(QueuedOutputs, BatchesWhoseNamesAreTakenEndAndNumberOn) {
  constexpr int kTaken = 4;
  ASSERT_TRUE(Save(kTaken));
  ASSERT_EQ(Numbers(), Range(1, kTaken));
  for (int round = 0; round < 1000; ++round) {
    ASSERT_TRUE(Save(kTaken)) << round;
    ASSERT_EQ(Numbers(), Range(1, 2 * kTaken)) << round;
    for (int number = kTaken + 1; number <= 2 * kTaken; ++number)
      ASSERT_OK(File_Delete(folder_.File(Str_Utf16ToUtf8(Str_Format(W("p_%03d.pdf"), number)))));
  }
}

// Files written one by one are created by their host paths too, where the host tells names apart
// by case and the system does not: a name that differs only in case from one that was there, or
// from one that the run gave, is still taken as that one.
TEST(OutputNames, ANameTakenInAnotherCaseIsNeverGivenTwice) {
  using Names = std::vector<std::string>;
  const struct {
    Names sources;
    Names expected;  // "content in name", in order
  } cases[] = {
      {{"OLD"}, {"OLD in OLD_01.txt", "mine in Old.txt"}},
      {{"New", "nEW"}, {"New in New.txt", "mine in Old.txt", "nEW in nEW_01.txt"}},
  };
  for (const auto& [sources, expected] : cases) {
    const CTempFolder folder;
    folder.Write("Old.txt", AsBytes("mine"));
    const std::unique_ptr<CWizardTool> tool = Tool_CreateSplitMerge();
    tool->Settings().SetInt(kKeyGeneralDestinationUseSourceFolder, false);
    tool->Settings().SetText(kKeyGeneralDestinationFolderName, folder.Path());
    tool->Settings().SetText(kKeyGeneralDestinationFileName, W("<File Name>.txt"));
    CStageListener listener;
    COutputNamer namer(*tool, listener, W("txt"), sources.size());
    ASSERT_TRUE(namer.PrepareFolder());
    for (const std::string& source : sources) {
      const auto write = [&](const WString& path, FileDisposition disposition) {
        CReplacingFile file;
        RETURN_IF_FAILED(disposition == FileDisposition::kCreateNew ? file.OpenNew(path)
                                                                    : file.Open(path));
        RETURN_IF_FAILED(file.Stream().Write(AsBytes(source)));
        return file.Commit();
      };
      EXPECT_EQ(namer.WriteNext(Str_Utf8ToUtf16(source + ".pdf"), write),
                COutputNamer::Outcome::kWritten);
    }
    App_GetSecondFileList().DeleteAll();
    Names found;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      const std::string name = entry.path().filename().string();
      found.push_back(std::string(AsText(folder.Read(name))) + " in " + name);
    }
    std::ranges::sort(found);
    EXPECT_EQ(found, expected);
  }
}

// What is named with no folder, such as a scanned picture kept in memory, is numbered by the same
// code as the files of a run, as wide as the numbers given so far need.
TEST(OutputNames, ANameIsNumberedAsWideAsItsCountNeeds) {
  CNameMacros macros(kMacroAutoNumber);
  macros.Parse(W("Untitled_<Auto Number>"));
  const struct {
    int32_t number;
    WStringView expected;
  } cases[] = {{0, W("Untitled_01")},
               {98, W("Untitled_99")},
               {99, W("Untitled_100")},
               {999, W("Untitled_1000")}};
  for (const auto& [number, expected] : cases)
    EXPECT_EQ(Tool_NumberedName(macros, number, number + 1), expected);
}

// A split into a.pdf names its first file so and numbers the others, as a name that the run gave
// before: queued in batches, the files take the names and hold the contents that writing them
// one by one gives, also where a file that was there takes a name at the start, in a batch, or
// at its end.
TEST(OutputNames, FilesOfOneUnnumberedNameAreQueuedUnderTheNamesGivenOneByOne) {
  constexpr int kFiles = 300;
  const auto run = [](bool queue, const std::string& there, int* queued) {
    const CTempFolder folder;
    if (!there.empty()) folder.Write(there, AsBytes("mine"));
    const std::unique_ptr<CWizardTool> tool = Tool_CreateSplitMerge();
    tool->Settings().SetInt(kKeyGeneralDestinationUseSourceFolder, false);
    tool->Settings().SetText(kKeyGeneralDestinationFolderName, folder.Path());
    tool->Settings().SetText(kKeyGeneralDestinationFileName, W("a"));
    CStageListener listener;
    COutputNamer namer(*tool, listener, W("pdf"), kFiles);
    EXPECT_TRUE(namer.PrepareFolder());
    for (int index = 0; index < kFiles; ++index) {
      const std::string text = "file " + std::to_string(index);
      if (queue && namer.CanQueue(W("in.pdf"))) {
        EXPECT_TRUE(namer.Queue(W("in.pdf"), Bytes(text.begin(), text.end())));
        ++*queued;
        continue;
      }
      EXPECT_TRUE(namer.Flush());
      const auto write = [&](const WString& path, FileDisposition disposition) {
        CReplacingFile file;
        RETURN_IF_FAILED(disposition == FileDisposition::kCreateNew ? file.OpenNew(path)
                                                                    : file.Open(path));
        RETURN_IF_FAILED(file.Stream().Write(AsBytes(text)));
        return file.Commit();
      };
      EXPECT_EQ(namer.WriteNext(W("in.pdf"), write), COutputNamer::Outcome::kWritten);
    }
    EXPECT_TRUE(namer.Flush());
    App_GetSecondFileList().DeleteAll();
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      const std::string name = entry.path().filename().string();
      found.push_back(std::string(AsText(folder.Read(name))) + " in " + name);
    }
    std::ranges::sort(found);
    return found;
  };
  for (const std::string there : {"", "a.pdf", "a_001.pdf", "a_200.pdf", "a_299.pdf"}) {
    int queued = 0;
    int one_by_one = 0;
    const std::vector<std::string> found = run(true, there, &queued);
    EXPECT_EQ(found, run(false, there, &one_by_one)) << there;
    EXPECT_EQ(found.size(), kFiles + (there.empty() ? 0u : 1u)) << there;
    // After "Automatic" about a name that was there, each file tries its own name first.
    if (there != "a.pdf") {
      EXPECT_GT(queued, 0) << there;
    }
  }
}

}  // namespace
