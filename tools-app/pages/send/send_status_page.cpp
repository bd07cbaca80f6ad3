#include "tools-app/pages/send/send_status_page.h"

#include "resources/pdfkorrin3/icons.h"
#include "resources/pdfkorrin3/pages.h"
#include "tools-app/pages/page_support.h"
#include "tools-app/settings/app_errors.h"
#include "tools-app/settings/failure_report.h"
#include "tools-app/settings/setting_places.h"
#include "ui/draw/colors.h"
#include "ui/draw/icons.h"
#include "ui/translation.h"

CSendStatusPage::CSendStatusPage(CWizardFrame& frame)
    : CDialogPage(frame, L"Send Status...", IDD_SEND_STATUS) {}

void CSendStatusPage::OnInit() {
  log_.CreateInPlaceOf(Item(IDC_SEND_LOG), kChildStyle | WS_TABSTOP);
  log_.Options() = {.grouped = false, .one_per_row = true, .full_width_text = true};
  log_.SetBkColor(Ui_FaceColor());
  CGroupBox& frame = GroupBox(IDC_SEND_LOG_GROUP);
  frame.SetFillColor(Ui_LightenColor(Ui_FaceColor(), 10));
  // The log clips its siblings: above it, its frame would hide it whole.
  SetWindowPos(frame, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetResizeRules({{IDC_PROMPT, kSizeX},
                  {IDC_SEND_LOG_GROUP, kSizeX | kSizeY},
                  {IDC_SEND_LOG, kSizeX | kSizeY}});
}

void CSendStatusPage::OnState(PageState state) {
  if (state == PageState::kLeft) return;
  PostCommand(kCommandRunStage);
}

bool CSendStatusPage::OnCommand(int id, int) {
  if (id != kCommandRunStage) return false;
  ErrCode outcome = kErrAppNotReady;
  WString details;
  WString server;
  StageEvents events;
  events.on_activity = [this](WStringView text) { SetStatus(text); };
  events.on_outcome = [&](ErrCode code, WStringView more, WStringView failed_server) {
    outcome = code;
    details = more;
    server = failed_server;
  };
  Frame().RunSave(events);
  Log(outcome, details, server);
  return true;
}

void CSendStatusPage::SetStatus(std::wstring_view english) {
  if (!english.empty()) status_ = english;
  Item(IDC_PROMPT).SetText(Ui_Translate(status_));
}

// A server that failed is named as the command line names it; a setting, by its field.
void CSendStatusPage::Log(ErrCode result, WStringView details, WStringView server) {
  // The user's own stop is no fault: it warns, as a send that reached some of its recipients.
  const int icon = result == kOk                                    ? IDI_BOX_INFORMATION
                   : Err_Failed(result) && !Err_IsCancelled(result) ? IDI_BOX_ERROR
                                                                    : IDI_BOX_WARNING;
  std::wstring text = result == kOk ? Ui_Translate(L"All Files Sent Successfully")
                                    : App_DescribeSettingFailure(server, result, details);
  // As a run that the user stopped says on its last page.
  if (Err_IsCancelled(result))
    text = Ui_Translate(L"Cancelled") + (details.empty() ? L"" : L". " + std::wstring(details));
  GroupListItem* entry =
      log_.AddItem(text, {}, {}, Ui_GetIcon(icon, log_.Options().icon_size), 0, result);
  log_.Relayout();
  log_.Select(entry);
  // What a reader of the screen, or another program, asks the log for.
  log_.SetText(log_.TitleLines());
}

void CSendStatusPage::SetButtonTexts() { Frame().Host().SetCancelText(L"Finish"); }

void CSendStatusPage::Retranslate() {
  CDialogPage::Retranslate();
  SetStatus({});
}
