#include <deque>

#include "pdf/writer/pdfw.h"
#include "tests/support/pdf_builder.h"
#include "tests/support/test_util.h"
#include "tools-app/settings/keys.h"
#include "tools-app/tools/pdf_tools/split_merge_tool.h"

namespace {

// Answers as a user would, and keeps what each question was about.
class CRecordingUser final : public CStageListener {
 public:
  bool IsInteractive() const override { return true; }
  StageAnswer AskError(ErrCode, StageButtons, WStringView subject) override {
    subjects.emplace_back(subject);
    return StageAnswer::kIgnore;
  }
  bool AskPassword(WStringView, WString* password) override {
    refused.push_back(*password);
    if (passwords.empty()) return false;
    *password = passwords.front();
    passwords.pop_front();
    return true;
  }

  std::vector<WString> subjects;
  std::vector<WString> refused;
  std::deque<WString> passwords;
};

class StageQuestions : public testing::Test {
 protected:
  void TearDown() override {
    tool_.reset();
    App_GetFileList().DeleteAll();
    App_GetSecondFileList().DeleteAll();
  }

  WString AddInput(std::string_view name, std::string_view content) {
    const WString path = folder_.Write(name, AsBytes(content));
    App_GetFileList().AddPath(path, true);
    return path;
  }

  bool Run() {
    tool_->Settings().SetInt(kKeyGeneralDestinationUseSourceFolder, false);
    tool_->Settings().SetText(kKeyGeneralDestinationFolderName, folder_.File("out"));
    tool_->Settings().SetText(kKeyGeneralDestinationFileName, W("all"));
    return tool_->Run(user_);
  }

  CTempFolder folder_;
  CRecordingUser user_;
  std::unique_ptr<CWizardTool> tool_ = Tool_CreateSplitMerge();
};

const std::string kOnePage =
    BuildPdf({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Count 1/Kids[3 0 R]>>",
              "<</Type/Page/Parent 2 0 R/MediaBox[0 0 9 9]>>"});

TEST_F(StageQuestions, AnUnreadableInputIsNamedAndCountedAsSkipped) {
  AddInput("a.pdf", kOnePage);
  const WString broken = AddInput("b.pdf", "%PDF-1.4\ntrailer\n<<>>\n%%EOF\n");
  AddInput("c.pdf", kOnePage);
  EXPECT_FALSE(Run());  // one input failed
  EXPECT_EQ(user_.subjects, std::vector{broken});
  EXPECT_EQ(tool_->SkippedInputs(), 1);
  EXPECT_EQ(App_GetSecondFileList().size(), 1u);

  // A later run asks again, and takes the input once it can be read.
  user_.subjects.clear();
  Run();
  EXPECT_EQ(user_.subjects, std::vector{broken});
  EXPECT_EQ(tool_->SkippedInputs(), 1);
  folder_.Write("b.pdf", AsBytes(kOnePage));
  user_.subjects.clear();
  EXPECT_TRUE(Run());
  EXPECT_TRUE(user_.subjects.empty());
  EXPECT_EQ(tool_->SkippedInputs(), 0);
}

// A source written again since it was read is read again, unless the user has arranged the
// targets by hand: that work would be undone, so the file is named and the run stops.
TEST_F(StageQuestions, AChangedSourceIsReadAgainUnlessTheTargetsWereArrangedByHand) {
  const std::string two_pages =
      BuildPdf({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Count 2/Kids[3 0 R 4 0 R]>>",
                "<</Type/Page/Parent 2 0 R/MediaBox[0 0 9 9]>>",
                "<</Type/Page/Parent 2 0 R/MediaBox[0 0 9 9]>>"});
  const WString changed = AddInput("a.pdf", kOnePage);
  AddInput("b.pdf", kOnePage);
  const auto page_count = [&] {
    return Tool_GetPageList(*tool_->Targets().All<CDocumentItem>().at(0)).size();
  };
  // The engine holds a file that it reads; a save that marks a source lets go of it, and then
  // others may write it.
  const auto rewrite = [&](const std::string& content) {
    tool_->Sources().All<CDocumentItem>().at(0)->edit_document.reset();
    folder_.Write("a.pdf", AsBytes(content));
  };
  tool_->MarkState(kToolInputsChanged);
  ASSERT_TRUE(tool_->RunOpenStage(user_) && tool_->RunProcessStage(user_));
  EXPECT_EQ(page_count(), 2u);

  rewrite(two_pages);
  ASSERT_TRUE(tool_->RunProcessStage(user_));
  EXPECT_EQ(page_count(), 3u);
  EXPECT_TRUE(user_.subjects.empty());

  tool_->MarkState(kToolTargetsEdited);
  rewrite(kOnePage);
  EXPECT_FALSE(tool_->RunProcessStage(user_));
  EXPECT_EQ(user_.subjects, std::vector{changed});

  // Opened again, as the user is told to, it makes the targets anew.
  ASSERT_TRUE(tool_->RunOpenStage(user_) && tool_->RunProcessStage(user_));
  EXPECT_EQ(page_count(), 2u);
}

TEST_F(StageQuestions, AWrongPasswordComesBackAsRefused) {
  CPdfWriterDocument* created = nullptr;
  ASSERT_OK(PDFW_CreateDocument(&created));
  const PdfwDocumentPtr document(created);
  ASSERT_OK(PDFW_SetPasswords(document.get(), true, "right", "owner"));
  ASSERT_OK(PDFW_SetEncryption(document.get(), 128, 0xFFFFFFFC));
  CPdfWriterPage* page = nullptr;
  ASSERT_OK(PDFW_AddPage(document.get(), 100, 100, &page));
  ASSERT_OK(PDFW_SaveToFile(document.get(), folder_.File("locked.pdf")));
  App_GetFileList().AddPath(folder_.File("locked.pdf"), true);

  user_.passwords = {W("wrong"), W("right")};
  EXPECT_TRUE(Run());
  EXPECT_EQ(user_.refused, (std::vector<WString>{W(""), W("wrong")}));
}

}  // namespace
