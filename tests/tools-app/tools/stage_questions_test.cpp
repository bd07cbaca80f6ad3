#include <algorithm>
#include <deque>

#include "base/text/unicode.h"
#include "pdf/edit/pdfe.h"
#include "pdf/writer/pdfw.h"
#include "tests/support/pdf_builder.h"
#include "tests/support/test_util.h"
#include "tools-app/model/items/page_node.h"
#include "tools-app/settings/failure_report.h"
#include "tools-app/settings/keys.h"
#include "tools-app/tools/pdf_tools/rewriting_tools.h"
#include "tools-app/tools/pdf_tools/split_merge_tool.h"

namespace {

// Answers as a user would, and keeps what each question was about.
class CRecordingUser final : public CStageListener {
 public:
  bool IsInteractive() const override { return true; }
  StageAnswer AskError(ErrCode code, StageButtons, WStringView subject,
                       WStringView details) override {
    subjects.emplace_back(subject);
    asked.push_back(App_DescribeFailure(subject, code, details));
    return StageAnswer::kIgnore;
  }
  void ReportFailure(ErrCode code, WStringView subject, WStringView details) override {
    reported.push_back(App_DescribeFailure(subject, code, details));
  }
  bool AskPassword(WStringView, bool was_refused, WString* password) override {
    refused.emplace_back(was_refused, *password);
    if (passwords.empty()) return false;
    *password = passwords.front();
    passwords.pop_front();
    return true;
  }

  bool AskOwnerPassword(WStringView, WStringView reason, bool, WString* password) override {
    owner_reasons.emplace_back(reason);
    *password = owner_password;
    return !owner_password.empty();
  }

  std::vector<WString> subjects;
  std::vector<WString> asked;     // as the window's box says it
  std::vector<WString> reported;  // as the outcomes of the run, which the command line shows
  std::vector<std::pair<bool, WString>> refused;
  std::deque<WString> passwords;
  std::vector<WString> owner_reasons;
  WString owner_password;  // none is given while it is empty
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

  void SetOutput(const WString& folder) {
    tool_->Settings().SetInt(kKeyGeneralDestinationUseSourceFolder, false);
    tool_->Settings().SetText(kKeyGeneralDestinationFolderName, folder);
    tool_->Settings().SetText(kKeyGeneralDestinationFileName, W("all"));
  }

  bool Run() {
    SetOutput(folder_.File("out"));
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

void WriteProtected(const WString& path, std::string_view user, uint32_t permissions) {
  CPdfWriterDocument* created = nullptr;
  ASSERT_OK(PDFW_CreateDocument(&created));
  const PdfwDocumentPtr document(created);
  ASSERT_OK(PDFW_SetPasswords(document.get(), true, user, "owner"));
  ASSERT_OK(PDFW_SetEncryption(document.get(), 128, permissions));
  CPdfWriterPage* page = nullptr;
  ASSERT_OK(PDFW_AddPage(document.get(), 100, 100, &page));
  ASSERT_OK(PDFW_SaveToFile(document.get(), path));
}

TEST_F(StageQuestions, AWrongPasswordComesBackAsRefused) {
  WriteProtected(folder_.File("locked.pdf"), "right", 0xFFFFFFFC);
  App_GetFileList().AddPath(folder_.File("locked.pdf"), true);

  // An empty answer is as wrong as any other.
  user_.passwords = {W(""), W("wrong"), W("right")};
  EXPECT_TRUE(Run());
  EXPECT_EQ(user_.refused, (std::vector<std::pair<bool, WString>>{
                               {false, W("")}, {true, W("")}, {true, W("wrong")}}));
}

// As the standard reads the permissions: turning pages and bookmarks are assembling; a page's
// size, the document's information and its viewer settings are changes.
TEST_F(StageQuestions, AnEditNeedsTheRightThatTheStandardNamesForIt) {
  constexpr uint32_t kAssemble = 0x400, kChange = 0x8;
  const WStringView assembling = W("assembling its pages"), changing = W("changing it");
  const auto turn = [](PageRecord& page) { page.rotation = 90; };
  const auto crop = [](PageRecord& page) { page.crop_box.right /= 2; };
  const auto none = [](PageRecord&) {};
  const struct {
    std::unique_ptr<CWizardTool> (*tool)();
    uint32_t allowed;
    std::function<void(PageRecord&)> edit;
    WStringView setting;
    WStringView asked;  // what the owner password is asked for, if anything
  } cases[] = {
      {Tool_CreatePagesSetup, kAssemble, turn, {}, {}},
      {Tool_CreatePagesSetup, kChange, turn, {}, assembling},
      {Tool_CreatePagesSetup, kChange, crop, {}, {}},
      {Tool_CreatePagesSetup, kAssemble, crop, {}, changing},
      {Tool_CreatePagesSetup, kChange | kAssemble, none, kKeyDocumentInfoTitle, {}},
      {Tool_CreatePagesSetup, kAssemble, none, kKeyDocumentInfoTitle, changing},
      {Tool_CreateOptimizePdf, kAssemble, none, kKeyDocumentGeneralPageLayout, changing},
      {Tool_CreateOptimizePdf, kAssemble, none, {}, {}},
      {Tool_CreateEditBookmarks, kAssemble, none, {}, {}},
      {Tool_CreateEditBookmarks, kChange, none, {}, assembling},
  };
  for (const auto& [create, allowed, edit, setting, asked] : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << allowed << " " << Str_ToUtf8(setting));
    TearDown();
    user_.owner_reasons.clear();
    user_.asked.clear();
    user_.reported.clear();
    const CTempFolder source, out;
    WriteProtected(source.File("locked.pdf"), "", allowed);
    App_GetFileList().AddPath(source.File("locked.pdf"), true);
    tool_ = create();
    SetOutput(out.Path());
    if (tool_->RunOpenStage(user_) && tool_->RunProcessStage(user_)) {
      // As the user sets them, over what the source shows.
      if (setting == kKeyDocumentInfoTitle) tool_->Settings().SetText(setting, W("New"));
      if (setting == kKeyDocumentGeneralPageLayout) tool_->Settings().SetInt(setting, 1);
      for (CPageNode* page :
           Tool_GetPageList(*tool_->Targets().All<CDocumentItem>().at(0)).All<CPageNode>()) {
        edit(page->record);
      }
      tool_->RunSaveStage(user_);
    }
    EXPECT_EQ(user_.owner_reasons,
              asked.empty() ? std::vector<WString>{} : std::vector<WString>{WString(asked)});
    EXPECT_EQ(out.CountEntries() != 0, asked.empty());
    // The refusal that the window shows names the job in the words of the run's outcomes.
    for (const WString& question : user_.asked) {
      EXPECT_NE(std::ranges::find(user_.reported, question), user_.reported.end())
          << Str_ToUtf8(question);
      EXPECT_NE(question.find(W("this right")), WString::npos) << Str_ToUtf8(question);
    }
    EXPECT_EQ(user_.asked.empty(), asked.empty());
  }
}

// The owner password given at the save, the edit is written.
TEST_F(StageQuestions, AnEditOfAWithheldRightIsWrittenWithTheOwnerPassword) {
  const CTempFolder out;
  WriteProtected(folder_.File("locked.pdf"), "", 0x8);
  App_GetFileList().AddPath(folder_.File("locked.pdf"), true);
  tool_ = Tool_CreatePagesSetup();
  SetOutput(out.Path());
  user_.owner_password = W("owner");
  ASSERT_TRUE(tool_->RunOpenStage(user_) && tool_->RunProcessStage(user_));
  Tool_GetPageList(*tool_->Targets().All<CDocumentItem>().at(0))
      .All<CPageNode>()
      .at(0)
      ->record.rotation = 270;
  ASSERT_TRUE(tool_->RunSaveStage(user_));
  EXPECT_EQ(user_.owner_reasons, std::vector<WString>{W("assembling its pages")});

  PdfEditDocumentPtr written;
  ASSERT_OK(PDFE_CreateDocument(&written));
  ASSERT_OK(PDFE_OpenFile(written.get(), out.File("all.pdf")));
  int rotation = 0;
  EXPECT_OK(PDFE_GetPageRotation(written.get(), 0, &rotation));
  EXPECT_EQ(rotation, 270);
}

}  // namespace
