#include <deque>

#include "base/io/file_system.h"
#include "base/scope_exit.h"
#include "pdf/edit/pdfe.h"
#include "tests/support/pdf_builder.h"
#include "tests/support/test_util.h"
#include "tools-app/settings/application_object.h"
#include "tools-app/settings/keys.h"
#include "tools-app/tools/pdf_tools/rewriting_tools.h"
#include "tools-app/tools/pdf_tools/split_merge_tool.h"

namespace {

class CScriptedUser final : public CStageListener {
 public:
  bool IsInteractive() const override { return true; }
  bool IsCancelled() const override { return cancels_after_answer && answers.empty(); }
  StageAnswer AskReplace(WString* path) override {
    const StageAnswer answer = answers.at(0);
    answers.pop_front();
    if (answer == StageAnswer::kSaveAs) *path += W(".new");
    return answer;
  }
  bool AskPassword(WStringView, bool, WString* given) override {
    *given = password;
    return !password.empty();
  }

  std::deque<StageAnswer> answers;
  WString password;
  bool cancels_after_answer = false;
};

// The pages of a file differ in their widths.
class SavingTargets : public testing::Test {
 protected:
  void TearDown() override { EndRun(); }

  void EndRun() {
    tool_.reset();
    App_GetFileList().DeleteAll();
    App_GetSecondFileList().DeleteAll();
  }

  void AddInput(std::string_view name, int first_width) {
    const auto page = [](int width) {
      return "<</Type/Page/Parent 2 0 R/MediaBox[0 0 " + std::to_string(width) + " 9]>>";
    };
    const std::string file =
        BuildPdf({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Count 2/Kids[3 0 R 4 0 R]>>",
                  page(first_width), page(first_width + 1)});
    App_GetFileList().AddPath(folder_.Write(name, AsBytes(file)), true);
  }

  bool Run(WStringView name_template, std::deque<StageAnswer> answers) {
    tool_->Settings().SetInt(kKeyGeneralDestinationUseSourceFolder, false);
    tool_->Settings().SetText(kKeyGeneralDestinationFolderName, folder_.Path());
    tool_->Settings().SetText(kKeyGeneralDestinationFileName, name_template);
    user_.answers = std::move(answers);
    return tool_->Run(user_);
  }

  std::string Widths(std::string_view name) {
    PdfEditDocumentPtr document;
    PDFE_CreateDocument(&document);
    PDFE_OpenFile(document.get(), folder_.File(name));
    std::string widths;
    EditRect box;
    for (uint32_t page = 0; PDFE_GetPageBox(document.get(), page, EditPageBox::kMedia, &box) == kOk;
         ++page) {
      widths += std::to_string(static_cast<int>(box.right)) + " ";
    }
    return widths;
  }

  CTempFolder folder_;
  CScriptedUser user_;
  std::unique_ptr<CWizardTool> tool_ = Tool_CreateSplitMerge();
};

TEST_F(SavingTargets, AReplacedSourceStillFeedsLaterTargetsAndASecondSave) {
  AddInput("a.pdf", 10);
  tool_->Settings().SetInt(kKeyConversionPagesMode, PageGrouping::kOneToOne);
  ASSERT_TRUE(Run(W("a"), {StageAnswer::kYes}));
  EXPECT_EQ(Widths("a.pdf"), "10 ");
  EXPECT_EQ(Widths("a_01.pdf"), "11 ");

  tool_->Settings().SetInt(kKeyConversionPagesMode, PageGrouping::kAllToOneReversed);
  ASSERT_TRUE(Run(W("a"), {StageAnswer::kYes}));
  EndRun();
  EXPECT_EQ(Widths("a.pdf"), "11 10 ");
  EXPECT_EQ(folder_.CountEntries(), 2u);
}

// Only the files that were there before the run are asked about, however the user answers.
TEST_F(SavingTargets, ARunNeverReplacesWhatItWrote) {
  AddInput("in.pdf", 10);
  AddInput("b.pdf", 20);
  folder_.Write("a.pdf", AsBytes("mine"));
  tool_->Settings().SetInt(kKeyConversionPagesMode, PageGrouping::kOneToOne);
  ASSERT_TRUE(Run(W("a"), {StageAnswer::kYesToAll}));
  EXPECT_TRUE(user_.answers.empty());
  EXPECT_EQ(App_GetSecondFileList().size(), 4u);
  EndRun();
  EXPECT_EQ(Widths("a.pdf") + Widths("a_01.pdf") + Widths("a_02.pdf") + Widths("a_03.pdf"),
            "10 11 20 21 ");
  EXPECT_EQ(folder_.CountEntries(), 6u);
}

TEST_F(SavingTargets, SourcesAreRewrittenInPlaceAfterOneQuestion) {
  AddInput("a.pdf", 10);
  AddInput("b.pdf", 20);
  const Bytes before = folder_.Read("b.pdf");
  tool_ = Tool_CreateOptimizePdf();
  ASSERT_TRUE(Run(W("<File Name>"), {StageAnswer::kNoToAll}));
  EXPECT_EQ(folder_.Read("b.pdf"), before);
  ASSERT_TRUE(Run(W("<File Name>"), {StageAnswer::kYesToAll}));
  EndRun();
  EXPECT_NE(folder_.Read("b.pdf"), before);
  EXPECT_EQ(Widths("a.pdf") + Widths("b.pdf"), "10 11 20 21 ");
  EXPECT_EQ(folder_.CountEntries(), 2u);
}

TEST_F(SavingTargets, ACancelledWriteLeavesTheSourceAsItWas) {
  AddInput("a.pdf", 10);
  AddInput("b.pdf", 20);
  const Bytes before = folder_.Read("a.pdf");
  user_.cancels_after_answer = true;
  EXPECT_FALSE(Run(W("a"), {StageAnswer::kYes}));
  EndRun();
  EXPECT_EQ(folder_.Read("a.pdf"), before);
  EXPECT_EQ(folder_.CountEntries(), 2u);
}

// Opening a protected source puts its password in the settings, which the pages show and the run
// uses; it must not reach the registry with the rest of them.
TEST_F(SavingTargets, ASourcesPasswordServesTheRunAndIsNeverStored) {
  PdfwDocumentPtr locked;
  ASSERT_OK(PDFW_NewDocument(&locked));
  ASSERT_OK(PDFW_SetPasswords(locked.get(), true, "open", "owner"));
  CPdfWriterPage* page = nullptr;
  ASSERT_OK(PDFW_AddPage(locked.get(), 10, 10, &page));
  ASSERT_OK(PDFW_EndPage(page));
  ASSERT_OK(PDFW_SaveToFile(locked.get(), folder_.File("a.pdf")));
  App_GetFileList().AddPath(folder_.File("a.pdf"), true);

  const WString key = WString(kAppRegistryKey) + L"\\Settings\\OptimizePDF";
  const CScopeExit clean([&] { RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str()); });
  tool_ = Tool_CreateOptimizePdf();
  tool_->Settings().SetText(kKeyDocumentSecurityUserPassword, L"mine");
  user_.password = L"open";
  ASSERT_TRUE(Run(W("b"), {}));
  EXPECT_EQ(tool_->Settings().GetText(kKeyDocumentSecurityUserPassword), L"open");
  PdfEditDocumentPtr written;
  PDFE_CreateDocument(&written);
  ASSERT_EQ(PDFE_OpenFile(written.get(), folder_.File("b.pdf")), kErrEditPasswordRequired);
  EXPECT_OK(PDFE_SetPassword(written.get(), "open"));

  {
    const CSettingsLock lock;
    tool_->SaveSettings();
  }
  EXPECT_EQ(tool_->Settings().GetText(kKeyDocumentSecurityUserPassword), L"open");
  CSettingsTree stored;
  stored.Register(L"Document");
  ASSERT_TRUE(stored.LoadUser(L"OptimizePDF"));
  EXPECT_EQ(stored.GetText(kKeyDocumentSecurityUserPassword), L"mine");
}

}  // namespace
