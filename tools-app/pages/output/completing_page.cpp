#include "tools-app/pages/output/completing_page.h"

#include <algorithm>

#include "resources/pdfkorrin3/pages.h"
#include "tools-app/controls/prompts/ui_requests.h"
#include "tools-app/model/items/item_walks.h"
#include "tools-app/pages/page_support.h"
#include "tools-app/shell/wizard/tool_header.h"
#include "ui/draw/colors.h"

#include <shellapi.h>

namespace {

// Reading all rows anew for each of thousands of files would outlast the writing.
constexpr ULONGLONG kRefreshIntervalMs = 250;
// Lets viewers start one after another.
constexpr DWORD kViewerPauseMs = 250;

enum OfferGroup { kSendingGroup, kWorkingGroup };

constexpr wchar_t kNextPrompt[] = L"Please select an option from those available below to continue";

bool OpenInViewer(CItemNode* item) {
  const CPathInfo* file = Ui_GetItemFileRecord(item);
  if (!file) return false;
  SHELLEXECUTEINFOW request = {.cbSize = sizeof(request),
                               .fMask = SEE_MASK_FLAG_NO_UI,
                               .lpVerb = L"open",
                               .lpFile = file->Path().c_str(),
                               .nShow = SW_SHOWNORMAL};
  return ShellExecuteExW(&request);
}

}  // namespace

CCompletingPage::CCompletingPage(CWizardFrame& frame)
    : CDialogPage(frame, L"Completing the Task", IDD_COMPLETING) {}

void CCompletingPage::OnInit() {
  Caption(IDC_PROMPT, CaptionStyle::kBanner);
  Caption(IDC_SECOND_PROMPT);
  results_.Attach(Item(IDC_RESULT_LIST));
  results_.SetBkColor(Ui_LightenColor(Ui_FaceColor(), 4));
  results_.SetItemList(&App_GetSecondFileList());
  offer_.CreateInPlaceOf(Item(IDC_TOOL_LIST), kChildStyle | WS_TABSTOP);
  offer_.Choices().Options().icon_size = 48;
  FillOffer();
  SetResizeRules({{IDC_PROMPT, kSizeX},
                  {IDC_RESULT_LIST, kSizeX | kSizeY},
                  {IDC_VIEW_RESULTS, kMoveX},
                  {IDC_SECOND_PROMPT, kSizeX | kMoveY},
                  {IDC_TOOL_LIST, kMoveY}});
}

void CCompletingPage::FillOffer() {
  CGroupList& choices = offer_.Choices();
  const int64_t chosen = choices.GetSelectedData();
  offer_.Clear();
  choices.RemoveAllGroups();
  choices.AddGroup(kSendingGroup, {});
  choices.AddGroup(kWorkingGroup, {});
  for (const auto& tool : Frame().Host().Tools().Tools()) {
    const bool sends = tool->Info().id == ToolId::kSendFiles;
    if (!sends && !Tool().PassesResultsTo(*tool)) continue;
    Ui_AddToolItem(choices, *tool, Tool_GetHeading(*tool), sends ? kSendingGroup : kWorkingGroup);
  }
  offer_.Relayout();
  choices.SelectByData(chosen != 0 ? chosen : static_cast<int64_t>(ToolId::kSendFiles));
}

void CCompletingPage::OnState(PageState state) {
  if (state == PageState::kLeft) return;
  finished_ = false;
  results_.DeleteAll();
  UpdateControls();
  // The page shows before its run starts, and nothing can be done on it until the run has ended.
  wait_.emplace();
  PostCommand(kCommandRunStage);
}

void CCompletingPage::Run() {
  viewing_ = Settings().GetBool(kKeyGeneralViewAutomatic) ? Viewing::kAskFirst : Viewing::kNever;
  if (Frame().RunProcess()) {
    Frame().RunSave({.on_item_added = [this](CItemNode& item) { OnFileWritten(item); }});
  }
  finished_ = true;
  results_.Refresh();
  UpdateControls();
  Frame().Host().EnablePrevious(CanGoBack() != PageMove::kRefuse);
  wait_.reset();
}

void CCompletingPage::OnFileWritten(CItemNode& item) {
  if (GetTickCount64() >= next_refresh_) {
    results_.Refresh();
    ShowCount();
    next_refresh_ = GetTickCount64() + kRefreshIntervalMs;
  }
  if (WantsToView() && OpenInViewer(&item)) Sleep(kViewerPauseMs);
}

bool CCompletingPage::WantsToView() {
  if (viewing_ == Viewing::kAskFirst) {
    const bool declined =
        Tool().GetTargetCount() > 1 &&
        App_MessageBoxF(
            kBoxWarning | kBoxYesNo,
            L"The number of created files is more than one.\n"
            L"Simultaneous viewing of them can use too many resources of your computer.\n\n"
            L"Are you sure that you want to see all of them at once?") == IDNO;
    viewing_ = declined ? Viewing::kNever : Viewing::kAlways;
  }
  return viewing_ == Viewing::kAlways;
}

bool CCompletingPage::OnCommand(int id, int) {
  if (id == kCommandRunStage) Run();
  if (id == IDC_VIEW_RESULTS) {
    for (const int row : results_.GetSelectedRows()) OpenInViewer(results_.GetItem(row));
  }
  return id == kCommandRunStage || id == IDC_VIEW_RESULTS;
}

MessageResult CCompletingPage::OnNotify(NMHDR& header) {
  if (header.idFrom != IDC_RESULT_LIST) return kUnhandled;
  if (header.code == LVN_ITEMCHANGED || header.code == LVN_ODSTATECHANGED) {
    Item(IDC_VIEW_RESULTS).Enable(results_.Send(LVM_GETSELECTEDCOUNT) > 0);
  }
  if (header.code == NM_DBLCLK ||
      (header.code == LVN_KEYDOWN && reinterpret_cast<NMLVKEYDOWN&>(header).wVKey == VK_RETURN)) {
    PostCommand(IDC_VIEW_RESULTS);
  }
  return kUnhandled;
}

void CCompletingPage::ShowCount() {
  const int count = results_.Count();
  std::wstring text = Ui_ItemCountText(std::max(count, 0));
  // Inputs that failed and were answered Ignore would otherwise go unmentioned.
  if (const int skipped = Tool().SkippedInputs(); skipped > 0)
    text += L"  " + Ui_Format(L"(%d input(s) skipped)", skipped);
  Caption(IDC_PROMPT, CaptionStyle::kBanner).SetSubText(text);
  // A cancelled run says so where the page asks how to go on: the files listed are all it wrote.
  Item(IDC_SECOND_PROMPT)
      .SetText(finished_ && Tool().WasCancelled()
                   ? Ui_Format(L"Cancelled: %d file(s) written", std::max(count, 0))
                   : Ui_Translate(kNextPrompt));
}

void CCompletingPage::UpdateControls() {
  ShowCount();
  Item(IDC_VIEW_RESULTS).Enable(!results_.GetSelectedRows().empty());
  offer_.Enable(finished_ && results_.Count() > 0);
  Frame().Host().EnableNext(CanGoNext() == PageMove::kAllow);
}

PageMove CCompletingPage::CanGoNext() {
  const bool ready = finished_ && results_.Count() > 0 && offer_.Choices().GetSelectedItem();
  return ready ? PageMove::kAllow : PageMove::kRefuse;
}

// A document that was changed in place would get its watermarks and links a second time.
PageMove CCompletingPage::CanGoBack() {
  const ToolId tool = Tool().Info().id;
  const bool rewrites = tool == ToolId::kEditBookmarks || tool == ToolId::kPagesSetup ||
                        tool == ToolId::kOptimizePdf || tool == ToolId::kAddHyperlink;
  const auto edited = [](const CDocumentItem* target) { return target->HasFlag(kItemEdited); };
  return Ui_MoveIf(!rewrites ||
                   std::ranges::none_of(Tool().Targets().All<CDocumentItem>(), edited));
}

void CCompletingPage::SetButtonTexts() { Frame().Host().SetCancelText(L"Finish"); }

PageLeave CCompletingPage::OnLeaveForward() {
  Frame().Host().SelectTool(static_cast<ToolId>(offer_.Choices().GetSelectedData()));
  return PageLeave::kStayAndFail;
}

void CCompletingPage::Retranslate() {
  CDialogPage::Retranslate();
  results_.Retranslate();
  ShowCount();
  FillOffer();
}
