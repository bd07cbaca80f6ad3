#include "tools-app/pages/grouping/group_choice_page.h"

#include <algorithm>

#include "resources/pdfkorrin3/pages.h"
#include "tools-app/pages/page_support.h"
#include "tools-app/tools/pdf_tools/split_merge_tool.h"

namespace {

// The values of "Extraction.Text.Mode".
enum TextMode : int32_t { kFilePerDocument, kFilePerPage, kOneFile };

constexpr int32_t ModeOf(PageGrouping grouping) { return static_cast<int32_t>(grouping); }

}  // namespace

CGroupChoicePage::CGroupChoicePage(CWizardFrame& frame, std::wstring_view title, int template_id,
                                   WStringView mode_key, std::vector<Choice> choices)
    : CDialogPage(frame, title, template_id), mode_key_(mode_key), choices_(std::move(choices)) {}

void CGroupChoicePage::OnInit() {
  Picture().SetIcon(static_cast<int>(Tool().Info().icon));
  count_font_ = Ui_StylePageCount(*this);
  std::vector<ResizeRule> rules;
  for (const CWindowRef& control : Children()) {
    rules.push_back({control.Id(), kMoveY | (control.Id() == IDC_PICTURE ? 0u : kSizeX)});
  }
  SetResizeRules(rules);
}

void CGroupChoicePage::OnState(PageState state) {
  if (state == PageState::kLeft) SaveMode();
  if (state != PageState::kEnteredForwards) return;
  LoadMode();
  SetOpened(false);
  PostCommand(kCommandRunStage);
}

void CGroupChoicePage::LoadMode() {
  auto chosen = std::ranges::find(choices_, Settings().GetInt(mode_key_), &Choice::mode);
  if (chosen == choices_.end()) chosen = choices_.begin();
  for (const Choice& choice : choices_)
    Item(choice.button).SetChecked(choice.button == chosen->button);
}

// Targets that were edited by hand stay as they are while the grouping does.
void CGroupChoicePage::SaveMode() {
  for (const Choice& choice : choices_) {
    if (!Item(choice.button).IsChecked()) continue;
    if (choice.mode == Settings().GetInt(mode_key_)) return;
    Settings().SetInt(mode_key_, choice.mode);
    Tool().MarkState(kToolGroupingChanged);
  }
}

// Another grouping makes the targets anew; kept, it goes back to the one they have.
PageLeave CGroupChoicePage::OnLeaveForward() {
  const bool same = std::ranges::any_of(choices_, [&](const Choice& choice) {
    return Item(choice.button).IsChecked() && choice.mode == Settings().GetInt(mode_key_);
  });
  if (same || Ui_MayLoseHandArrangement(Tool())) return PageLeave::kGoOn;
  LoadMode();
  return PageLeave::kStayAndFail;
}

bool CGroupChoicePage::OnCommand(int id, int) {
  if (id != kCommandRunStage) return false;
  SetOpened(Frame().RunOpen() && !Tool().Sources().empty());
  return true;
}

void CGroupChoicePage::SetOpened(bool opened) {
  opened_ = opened;
  page_count_ = 0;
  if (opened) {
    for (CDocumentItem* document : Tool().Sources().All<CDocumentItem>()) {
      page_count_ += Tool_GetPageList(*document).CountPages();
    }
  }
  Ui_ShowPageCount(*this, page_count_);
  EnableItems({IDC_PROMPT, IDC_PAGE_HINT, IDC_INCLUDE_BOOKMARKS}, opened);
  for (const Choice& choice : choices_) Item(choice.button).Enable(opened);
  Frame().Host().EnableNext(opened);
}

PageMove CGroupChoicePage::CanGoNext() { return Ui_MoveIf(opened_); }

void CGroupChoicePage::Retranslate() {
  CDialogPage::Retranslate();
  Ui_ShowPageCount(*this, page_count_);
}

CGroupPagesPage::CGroupPagesPage(CWizardFrame& frame)
    : CGroupChoicePage(frame, L"Select Method to Group Pages in Target File", IDD_GROUP_PAGES,
                       kKeyConversionPagesMode,
                       {{IDC_GROUP_ALL_TO_ONE, ModeOf(PageGrouping::kAllToOne)},
                        {IDC_GROUP_ONE_TO_ONE, ModeOf(PageGrouping::kOneToOne)},
                        {IDC_GROUP_REVERSED, ModeOf(PageGrouping::kAllToOneReversed)},
                        {IDC_GROUP_CUSTOM, ModeOf(PageGrouping::kOnePerSource)}}) {}

void CGroupPagesPage::OnState(PageState state) {
  const CWindowRef bookmarks = Item(IDC_INCLUDE_BOOKMARKS);
  if (state == PageState::kLeft) {
    Settings().SetInt(kKeyConversionPagesIncludeBookmarks, bookmarks.IsChecked());
  } else {
    bookmarks.SetChecked(Settings().GetBool(kKeyConversionPagesIncludeBookmarks));
  }
  CGroupChoicePage::OnState(state);
}

CGroupTextPage::CGroupTextPage(CWizardFrame& frame)
    : CGroupChoicePage(frame, L"Select Method to Group Extracted Text", IDD_GROUP_TEXT,
                       kKeyExtractionTextMode,
                       {{IDC_GROUP_ONE_TO_ONE, kFilePerDocument},
                        {IDC_GROUP_PAGE_TO_FILE, kFilePerPage},
                        {IDC_GROUP_ALL_TO_ONE, kOneFile}}) {}
