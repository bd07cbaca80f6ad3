#include "tools-app/shell/frame/tool_host_panel.h"

#include "resources/pdfkorrin3/frame.h"
#include "tools-app/controls/prompts/message_box_dlg.h"
#include "tools-app/controls/prompts/ui_requests.h"
#include "tools-app/shell/wizard/tool_header.h"
#include "ui/translation.h"

namespace {

constexpr int kDeleteClosedFrames = 1;
constexpr std::wstring_view kLeaveUnwritten =
    L"The changes made here have not been written to a file.\nLeave without writing them?";

}  // namespace

CToolHostPanel::CToolHostPanel(CToolRegistry& tools, PageFactory make_pages,
                               ToolChanged on_tool_changed)
    : tools_(tools),
      make_pages_(std::move(make_pages)),
      on_tool_changed_(std::move(on_tool_changed)),
      navigation_bar_(
          IDD_NAVIGATION_BAR,
          {{IDC_WIZARD_PREVIOUS, IDI_PREVIOUS, true, [this] { OnPrevious(); }},
           {IDC_WIZARD_NEXT, IDI_NEXT, true, [this] { OnNext(); }},
           {IDCANCEL, IDI_CANCEL, true, [this] { SelectTool(ToolId::kSelectWizard); }}}) {}

void CToolHostPanel::OnCreate() {
  ModifyExStyle(0, WS_EX_CONTROLPARENT);
  tool_title_.CreateChild(window_, {}, IDC_TOOL_TITLE);
  page_title_.CreateChild(window_, {}, IDC_PAGE_TITLE, kHiddenChildStyle);
  navigation_bar_.CreateModeless(window_);
}

void CToolHostPanel::CloseTool() {
  if (!frame_) return;
  frame_->Close();
  frame_->Tool().Deactivate();
  closed_frames_.push_back(std::move(frame_));
  PostCommand(kDeleteClosedFrames);
}

bool CToolHostPanel::OnCommand(int id, int) {
  if (id == kDeleteClosedFrames) closed_frames_.clear();
  return true;
}

bool CToolHostPanel::MayLeaveTool() {
  if (CWizardPage* page = frame_ ? frame_->Pages().Current() : nullptr) page->NoteEdits();
  if (!frame_ || !frame_->Tool().HasUnwrittenEdits()) return true;
  if (App_AskMessageText(kBoxWarning | kBoxYesNo, Ui_Translate(kLeaveUnwritten)) != IDYES) {
    return false;
  }
  frame_->Tool().ForgetUnwrittenEdits();
  return true;
}

bool CToolHostPanel::PressCancel() {
  if (!IsWindowVisible(navigation_bar_)) return false;
  // The bar runs the button's own action, and only while the button is enabled.
  const CWindowRef cancel = navigation_bar_.Item(IDCANCEL);
  navigation_bar_.Send(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), cancel.Handle());
  return true;
}

bool CToolHostPanel::SelectTool(ToolId id) {
  CWizardTool* tool = tools_.FindById(id);
  if (!tool || !MayLeaveTool()) return false;
  CloseTool();
  tool->Activate();

  const bool has_bars = tool->Info().group != ToolGroup::kSelection;
  page_title_.Show(has_bars);
  navigation_bar_.Show(has_bars);
  Layout();
  frame_ = std::make_unique<CWizardFrame>(*tool, *this);
  const bool opened = frame_->Open(window_, FrameRect());
  // The pages come before the navigation bar in the tab order.
  SetWindowPos(*frame_, HWND_TOP, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  frame_->Pages().First();
  UpdateTitles();
  UpdateButtons();
  on_tool_changed_(id);
  return opened;
}

bool CToolHostPanel::OnNext() {
  if (!frame_ || !frame_->Pages().Next()) return false;
  UpdateTitles();
  UpdateButtons();
  return true;
}

bool CToolHostPanel::OnPrevious() {
  if (!frame_) return false;
  if (!frame_->Pages().CanGoBack()) {
    SelectTool(ToolId::kSelectWizard);
    return false;
  }
  if (!frame_->Pages().Back()) return false;
  UpdateTitles();
  UpdateButtons();
  return true;
}

void CToolHostPanel::EnableNext(bool enabled) {
  navigation_bar_.Item(IDC_WIZARD_NEXT).Enable(enabled);
}

void CToolHostPanel::EnablePrevious(bool enabled) {
  navigation_bar_.Item(IDC_WIZARD_PREVIOUS).Enable(enabled);
}

void CToolHostPanel::FocusPrevious() { navigation_bar_.Item(IDC_WIZARD_PREVIOUS).Focus(); }

void CToolHostPanel::SetNextText(std::wstring_view text) {
  navigation_bar_.Item(IDC_WIZARD_NEXT).SetText(Ui_Translate(text.empty() ? L"Next" : text));
}

void CToolHostPanel::SetCancelText(std::wstring_view text) {
  navigation_bar_.Item(IDCANCEL).SetText(Ui_Translate(text.empty() ? L"Cancel" : text));
}

void CToolHostPanel::Retranslate() {
  navigation_bar_.Retranslate();
  ResetButtonTexts();
  UpdateTitles();
  if (frame_) frame_->Retranslate();
}

void CToolHostPanel::UpdateTitles() {
  if (!frame_) return;
  tool_title_.SetIcon(static_cast<int>(frame_->Tool().Info().icon));
  tool_title_.SetText(Ui_Translate(Tool_GetHeading(frame_->Tool())));
  const CWizardPage* page = frame_->Pages().Current();
  page_title_.SetText(page ? Ui_Translate(page->Title()) : L"");
}

void CToolHostPanel::UpdateButtons() {
  EnablePrevious(true);
  EnableNext(frame_ && frame_->Pages().CanGoNext());
}

int CToolHostPanel::SmallestHeight() const {
  constexpr int kSmallestPageHeight = 48;
  return CToolTitle::kHeight + CPageTitleLabel::kHeight + navigation_bar_.Height() +
         kSmallestPageHeight;
}

RECT CToolHostPanel::FrameRect() const {
  RECT rect = ClientRect();
  rect.top = CToolTitle::kHeight + (page_title_.IsShown() ? CPageTitleLabel::kHeight : 0);
  if (navigation_bar_.IsShown()) rect.bottom -= navigation_bar_.Height();
  rect.bottom = std::max(rect.bottom, rect.top);
  return rect;
}

void CToolHostPanel::Layout() {
  const RECT client = ClientRect();
  tool_title_.SetBounds({0, 0, client.right, CToolTitle::kHeight});
  page_title_.SetBounds(Rect_At(0, CToolTitle::kHeight, client.right, CPageTitleLabel::kHeight));
  navigation_bar_.SetBounds(
      {0, client.bottom - navigation_bar_.Height(), client.right, client.bottom});
  if (frame_) frame_->SetBounds(FrameRect());
}
