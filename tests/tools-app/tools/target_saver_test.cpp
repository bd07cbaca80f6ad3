#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <utility>

#include "base/io/file_system.h"
#include "base/scope_exit.h"
#include "base/text/path.h"
#include "base/text/unicode.h"
#include "base/win/scoped_handle.h"
#include "pdf/edit/pdfe.h"
#include "tests/support/pdf_builder.h"
#include "tests/support/test_util.h"
#include "tools-app/settings/app_errors.h"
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
    asked.push_back(Str_ToUtf8(Path_FileName(*path)));
    if (on_ask) std::exchange(on_ask, {})();
    const StageAnswer answer = answers.at(0);
    answers.pop_front();
    if (answer == StageAnswer::kSaveAs) {
      *path = save_as.empty() ? *path + W(".new") : Path_Join(Path_Folder(*path), save_as);
    }
    return answer;
  }
  bool AskPassword(WStringView, bool, WString* given) override {
    ++password_asks;
    *given = password;
    return !password.empty();
  }

  void ReportFailure(ErrCode code, WStringView subject, WStringView) override {
    failed.push_back(Str_ToUtf8(Path_FileName(subject)) + " " + std::to_string(code));
  }
  void ReportWarning(ErrCode code, WStringView subject, WStringView details) override {
    if (code == kWarnAppKeptExisting || code == kWarnAppNameTakenInRun)
      kept.push_back(Str_ToUtf8(Path_FileName(subject)) + " " + Str_ToUtf8(details));
  }

  std::deque<StageAnswer> answers;
  std::vector<std::string> asked;
  std::vector<std::string> kept;    // "kept.pdf Written as <path>."
  std::vector<std::string> failed;  // "b.pdf <code>"
  // Done once, at the first question: what happens to the files while the run goes on.
  std::function<void()> on_ask;
  WString save_as;  // the name in the folder that "Save As..." chooses, if not one of its own
  WString password;
  int password_asks = 0;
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

  void AddInput(std::string_view name, int first_width, int pages = 2) {
    std::vector<std::string> objects = {"<</Type/Catalog/Pages 2 0 R>>", ""};
    std::string kids;
    for (int page = 0; page < pages; ++page) {
      kids += std::to_string(3 + page) + " 0 R ";
      objects.push_back("<</Type/Page/Parent 2 0 R/MediaBox[0 0 " +
                        std::to_string(first_width + page) + " 9]>>");
    }
    objects[1] = "<</Type/Pages/Count " + std::to_string(pages) + "/Kids[" + kids + "]>>";
    App_GetFileList().AddPath(folder_.Write(name, AsBytes(BuildPdf(objects))), true);
  }

  bool Run(WStringView name_template, std::deque<StageAnswer> answers) {
    tool_->Settings().SetInt(kKeyGeneralDestinationUseSourceFolder, false);
    tool_->Settings().SetText(kKeyGeneralDestinationFolderName, folder_.Path());
    tool_->Settings().SetText(kKeyGeneralDestinationFileName, name_template);
    user_.answers = std::move(answers);
    return tool_->Run(user_);
  }

  std::string Widths(std::string_view name, std::string_view password = {}) {
    PdfEditDocumentPtr document;
    PDFE_CreateDocument(&document);
    if (PDFE_OpenFile(document.get(), folder_.File(name)) == kErrEditPasswordRequired &&
        Err_Succeeded(PDFE_SetPassword(document.get(), password))) {
      PDFE_FinishOpen(document.get());
    }
    std::string widths;
    EditRect box;
    for (uint32_t page = 0; PDFE_GetPageBox(document.get(), page, EditPageBox::kMedia, &box) == kOk;
         ++page) {
      widths += std::to_string(static_cast<int>(box.right)) + " ";
    }
    return widths;
  }

  // The width of each file's page, after its name, as "p:10 p_01:11".
  std::string Outputs(const std::vector<std::string>& sources = {"in.pdf"}) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
      names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    std::string found;
    for (const std::string& name : names) {
      if (std::ranges::find(sources, name) != sources.end()) continue;
      const std::string widths = Widths(name);
      found += (found.empty() ? "" : " ") + name.substr(0, name.size() - 4) + ":" +
               (widths.empty() ? std::string(AsText(folder_.Read(name))) : widths.substr(0, 2));
    }
    return found;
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

// A second run of one file a page into the names of the first: each file is asked about under the
// name that it had, and one that is not to be replaced keeps its place beside the new file.
TEST_F(SavingTargets, ASecondRunAsksAboutEachFileByItsOwnName) {
  using A = StageAnswer;
  using Names = std::vector<std::string>;
  const struct {
    std::deque<StageAnswer> answers;
    Names asked;
    std::string outputs;
    Names kept;
    const char* removed = nullptr;  // by the user between the runs
    const wchar_t* save_as = W("");
  } cases[] = {
      {{A::kYesToAll}, {"p.pdf"}, "p:20 p_01:21 p_02:22", {}},
      {{A::kYes, A::kYes, A::kYes}, {"p.pdf", "p_01.pdf", "p_02.pdf"}, "p:20 p_01:21 p_02:22", {}},
      {{A::kNoToAll},
       {"p.pdf"},
       "p:10 p_01:11 p_02:12 p_03:20 p_04:21 p_05:22",
       {"p.pdf p_03", "p_01.pdf p_04", "p_02.pdf p_05"}},
      {{A::kNo, A::kYes, A::kNo},
       {"p.pdf", "p_01.pdf", "p_02.pdf"},
       "p:10 p_01:21 p_02:12 p_03:20 p_04:22",
       {"p.pdf p_03", "p_02.pdf p_04"}},
      {{A::kAutomatic},
       {"p.pdf"},
       "p:10 p_01:11 p_02:12 p_03:20 p_04:21 p_05:22",
       {"p.pdf p_03", "p_01.pdf p_04", "p_02.pdf p_05"}},
      // The file kept goes past the names that the later files take.
      {{A::kNo, A::kNo},
       {"p.pdf", "p_02.pdf"},
       "p:10 p_01:21 p_02:12 p_03:20 p_04:22",
       {"p.pdf p_03", "p_02.pdf p_04"},
       "p_01.pdf"},
      // The first file saved as the second's name: the second goes past the names of the run, and
      // the third keeps its own, whatever it is answered.
      {{A::kSaveAs, A::kYes},
       {"p.pdf", "p_02.pdf"},
       "p:10 p_01:20 p_02:22 p_03:21",
       {"p_01.pdf p_03"},
       nullptr,
       W("p_01.pdf")},
      {{A::kSaveAs, A::kYesToAll},
       {"p.pdf", "p_02.pdf"},
       "p:10 p_01:20 p_02:22 p_03:21",
       {"p_01.pdf p_03"},
       nullptr,
       W("p_01.pdf")},
      {{A::kSaveAs, A::kNo},
       {"p.pdf", "p_02.pdf"},
       "p:10 p_01:20 p_02:12 p_03:21 p_04:22",
       {"p_01.pdf p_03", "p_02.pdf p_04"},
       nullptr,
       W("p_01.pdf")},
      {{A::kSaveAs, A::kNoToAll},
       {"p.pdf", "p_02.pdf"},
       "p:10 p_01:20 p_02:12 p_03:21 p_04:22",
       {"p_01.pdf p_03", "p_02.pdf p_04"},
       nullptr,
       W("p_01.pdf")},
      {{A::kSaveAs, A::kAutomatic},
       {"p.pdf", "p_02.pdf"},
       "p:10 p_01:20 p_02:12 p_03:21 p_04:22",
       {"p_01.pdf p_03", "p_02.pdf p_04"},
       nullptr,
       W("p_01.pdf")},
      // The last file's name: the first file's question and the second's are as before.
      {{A::kSaveAs, A::kYes},
       {"p.pdf", "p_01.pdf"},
       "p:10 p_01:21 p_02:20 p_03:22",
       {"p_02.pdf p_03"},
       nullptr,
       W("p_02.pdf")},
  };
  for (const auto& [answers, asked, outputs, kept, removed, save_as] : cases) {
    SCOPED_TRACE(asked.size());
    tool_ = Tool_CreateSplitMerge();
    tool_->Settings().SetInt(kKeyConversionPagesMode, PageGrouping::kOneToOne);
    AddInput("in.pdf", 10, 3);
    ASSERT_TRUE(Run(W("p"), {}));
    EndRun();
    if (removed) std::filesystem::remove(std::filesystem::path(folder_.Path()) / removed);
    tool_ = Tool_CreateSplitMerge();
    tool_->Settings().SetInt(kKeyConversionPagesMode, PageGrouping::kOneToOne);
    AddInput("in.pdf", 20, 3);
    user_.asked.clear();
    user_.kept.clear();
    user_.save_as = save_as;
    ASSERT_TRUE(Run(W("p"), answers));
    EndRun();
    EXPECT_TRUE(user_.answers.empty());
    EXPECT_EQ(user_.asked, asked);
    EXPECT_EQ(Outputs(), outputs);
    Names told;
    for (const std::string& line : user_.kept) {
      told.push_back(line.substr(0, line.find(' ')) + " " +
                     line.substr(line.rfind('\\') + 1, line.size() - line.rfind('\\') - 6));
    }
    EXPECT_EQ(told, kept);
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
      std::filesystem::remove(entry.path());
  }
}

// A name given up to a file that was there is never asked about again, and the file that takes its
// place goes past the names of the files that follow.
TEST_F(SavingTargets, AFileKeptFromTheFirstNameIsNeverAskedAboutTwice) {
  folder_.Write("p.pdf", AsBytes("mine"));
  tool_->Settings().SetInt(kKeyConversionPagesMode, PageGrouping::kOneToOne);
  AddInput("in.pdf", 10, 3);
  ASSERT_TRUE(Run(W("p"), {StageAnswer::kNo}));
  EndRun();
  EXPECT_EQ(user_.asked, std::vector<std::string>{"p.pdf"});
  EXPECT_EQ(Outputs(), "p:mine p_01:11 p_02:12 p_03:10");
}

TEST_F(SavingTargets, SourcesAreRewrittenInPlaceAfterOneQuestion) {
  AddInput("a.pdf", 10);
  AddInput("b.pdf", 20);
  const Bytes before = folder_.Read("b.pdf");
  tool_ = Tool_CreateOptimizePdf();
  ASSERT_TRUE(Run(W("<File Name>"), {StageAnswer::kNoToAll}));
  EXPECT_EQ(folder_.Read("b.pdf"), before);
  EXPECT_EQ(user_.kept.size(), 2u);
  ASSERT_TRUE(Run(W("<File Name>"), {StageAnswer::kYesToAll}));
  EndRun();
  EXPECT_NE(folder_.Read("b.pdf"), before);
  EXPECT_EQ(Widths("a.pdf") + Widths("b.pdf"), "10 11 20 21 ");
  EXPECT_EQ(Widths("a_01.pdf") + Widths("b_01.pdf"), "10 11 20 21 ");
  EXPECT_EQ(folder_.CountEntries(), 4u);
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

// A source opened with its password is opened with it again for each file made of its pages,
// under the handler that it was read with, and never asked for twice.
TEST_F(SavingTargets, APasswordOpensASourceAgainForEachFileOfItsPages) {
  for (const int key_length : {128, 40}) {
    SCOPED_TRACE(key_length);
    PdfwDocumentPtr locked;
    ASSERT_OK(PDFW_NewDocument(&locked));
    ASSERT_OK(PDFW_SetPasswords(locked.get(), true, "open", "owner"));
    ASSERT_OK(PDFW_SetEncryption(locked.get(), key_length, 0xFFFF));
    for (const double width : {10, 11, 12}) {
      CPdfWriterPage* page = nullptr;
      ASSERT_OK(PDFW_AddPage(locked.get(), width, 10, &page));
      ASSERT_OK(PDFW_EndPage(page));
    }
    ASSERT_OK(PDFW_SaveToFile(locked.get(), folder_.File("a.pdf")));
    App_GetFileList().AddPath(folder_.File("a.pdf"), true);
    tool_ = Tool_CreateSplitMerge();
    tool_->Settings().SetInt(kKeyConversionPagesMode, PageGrouping::kOneToOne);
    user_.password = L"open";
    user_.password_asks = 0;
    user_.failed.clear();
    EXPECT_TRUE(Run(W("p"), {}));
    EndRun();
    EXPECT_EQ(user_.failed, std::vector<std::string>{});
    EXPECT_EQ(user_.password_asks, 1);
    EXPECT_EQ(Widths("p.pdf", "open") + Widths("p_01.pdf", "open") + Widths("p_02.pdf", "open"),
              "10 11 12 ");
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
      std::filesystem::remove(entry.path());
  }
}

// A source is let go of once read and opened again for its part: a file changed meanwhile, by
// this run or another program, is named and its part refused, where what was read of the one
// went out with the objects of the other; the parts of the other sources are written.
TEST_F(SavingTargets, ASourceChangedBeforeItsPartIsRefusedByName) {
  const auto changed = std::to_string(kErrAppInputChanged);
  const std::string other =
      BuildPdf({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Count 1/Kids[3 0 R]>>",
                "<</Type/Page/Parent 2 0 R/MediaBox[0 0 90 9]>>"});
  const struct {
    const char* change;
    std::function<void(CTempFolder&)> act;
    std::string outputs;
    std::vector<std::string> failed;
  } cases[] = {
      // The first file is given the later source's name and replaces it, which the run foresees.
      {"replaced by the run", {}, "b:10 b_01:11 b_02:20 b_03:21", {}},
      {"written over",
       [&](CTempFolder& folder) { folder.Write("b.pdf", AsBytes(other)); },
       "c:mine c_01:10 c_02:11",
       {"b.pdf " + changed}},
      {"cut",
       [&](CTempFolder& folder) {
         std::filesystem::resize_file(std::filesystem::path(folder.File("b.pdf")), 100);
       },
       "c:mine c_01:10 c_02:11",
       {"b.pdf " + changed}},
      // As a copy that keeps its times puts it, of the size of the file that it replaces.
      {"replaced by one of its size and time",
       [&](CTempFolder& folder) {
         std::string same(AsText(folder.Read("b.pdf")));
         same.replace(same.find("0 0 20 9"), 8, "0 0 90 9");
         const std::filesystem::path source(folder.File("b.pdf")),
             copy(folder.Write("b.new", AsBytes(same)));
         WIN32_FILE_ATTRIBUTE_DATA data{};
         GetFileAttributesExW(source.c_str(), GetFileExInfoStandard, &data);
         {
           const CScopedHandle file(CreateFileW(copy.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                                OPEN_EXISTING, 0, nullptr));
           SetFileTime(file.Get(), nullptr, nullptr, &data.ftLastWriteTime);
         }
         std::filesystem::rename(copy, source);
       },
       "c:mine c_01:10 c_02:11",
       {"b.pdf " + changed}},
      {"removed",
       [&](CTempFolder& folder) { std::filesystem::remove(folder.File("b.pdf")); },
       "c:mine c_01:10 c_02:11",
       {"b.pdf " + std::to_string(kErrFileNotFound)}},
  };
  for (const auto& [change, act, outputs, failed] : cases) {
    SCOPED_TRACE(change);
    tool_ = Tool_CreateSplitMerge();
    tool_->Settings().SetInt(kKeyConversionPagesMode, PageGrouping::kOneToOne);
    AddInput("a.pdf", 10);
    AddInput("b.pdf", 20);
    user_.failed.clear();
    if (act) {
      // The question about the first file's name comes once the sources are read.
      folder_.Write("c.pdf", AsBytes("mine"));
      user_.on_ask = [&] { act(folder_); };
      Run(W("c"), {StageAnswer::kAutomatic});
    } else {
      ASSERT_TRUE(Run(W("b"), {StageAnswer::kYesToAll}));
    }
    EndRun();
    EXPECT_EQ(user_.failed, failed);
    EXPECT_EQ(Outputs(act ? std::vector<std::string>{"a.pdf", "b.pdf"}
                          : std::vector<std::string>{"a.pdf"}),
              outputs);
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
      std::filesystem::remove(entry.path());
  }
}

}  // namespace
