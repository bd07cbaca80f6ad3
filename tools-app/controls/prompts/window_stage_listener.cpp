#include "tools-app/controls/prompts/window_stage_listener.h"

#include <algorithm>

#include "tools-app/controls/prompts/outcomes_dlg.h"
#include "tools-app/controls/prompts/replace_dialog.h"
#include "tools-app/controls/prompts/ui_requests.h"
#include "tools-app/controls/prompts/write_error_dialog.h"
#include "tools-app/settings/failure_report.h"
#include "tools-app/settings/setting_places.h"

namespace {

template <typename Event, typename... Arguments>
void Tell(const Event& event, Arguments&&... arguments) {
  if (event) App_RunOnUiThread([&] { event(arguments...); });
}

// A question that nobody could be asked stops the run.
StageAnswer ToAnswer(int button, StageAnswer unasked) {
  return button ? static_cast<StageAnswer>(button) : unasked;
}

StageAnswer AskAboutFile(CFileQuestionDialog&& dialog, WString* path, StageAnswer unasked) {
  const StageAnswer answer = ToAnswer(App_RunModal(dialog), unasked);
  *path = dialog.Path();
  return answer;
}

}  // namespace

bool CWindowStageListener::IsCancelled() const { return App_GetProgress().IsCancelled(); }

void CWindowStageListener::BeginBar(StageBar bar, int64_t range, bool can_cancel) {
  App_GetProgress().Start(bar, range, can_cancel);
}

void CWindowStageListener::SetPosition(StageBar bar, int64_t position) {
  App_GetProgress().SetPos(bar, position);
}

void CWindowStageListener::EndBar(StageBar bar) { App_GetProgress().Finish(bar); }

void CWindowStageListener::SetTitle(WStringView title) {
  App_GetProgress().SetTitle(Ui_Translate(title));
}

void CWindowStageListener::SetText(StageBar bar, WStringView text) {
  App_GetProgress().SetStatus(bar, Ui_Translate(text));
}

void CWindowStageListener::SetIndeterminate(bool indeterminate) {
  App_GetProgress().SetIndeterminate(indeterminate);
}

void CWindowStageListener::OnActivity(WStringView text) { Tell(events_.on_activity, text); }

void CWindowStageListener::OnOutcome(ErrCode outcome, WStringView details, WStringView server) {
  if (events_.on_outcome) outcomes_shown_.insert(outcome);
  Tell(events_.on_outcome, outcome, details, server);
}

void CWindowStageListener::OnImagesFound(uint32_t count) { Tell(events_.on_images_found, count); }

void CWindowStageListener::OnItemAdded(CItemNode& item) { Tell(events_.on_item_added, item); }

void CWindowStageListener::ReportFailure(ErrCode code, WStringView subject, WStringView details) {
  if (asked_.contains({code, WString(subject)}) || outcomes_shown_.contains(code)) return;
  Keep(App_DescribeSettingFailure(subject, code, details));
  untold_failure_ = true;
}

void CWindowStageListener::ReportWarning(ErrCode code, WStringView subject, WStringView details) {
  if (outcomes_shown_.contains(code)) return;
  Keep(App_DescribeSettingFailure(subject, code, details));
}

void CWindowStageListener::ReportFailureText(WStringView line) {
  Keep(WString(line));
  untold_failure_ = true;
}

void CWindowStageListener::Keep(WString line) {
  // A report made twice, as by each pass over the same page, is told once.
  if (std::ranges::find(untold_, line) == untold_.end()) untold_.push_back(std::move(line));
}

void CWindowStageListener::TellUntold() {
  if (untold_.empty()) return;
  COutcomesDlg box(untold_, untold_failure_);
  App_RunModal(box);
  untold_.clear();
  untold_failure_ = false;
}

StageAnswer CWindowStageListener::AskError(ErrCode code, StageButtons buttons, WStringView subject,
                                           WStringView details) {
  NoteAsked(code, subject);
  if (events_.on_error) {
    StageAnswer answer = StageAnswer::kAbort;
    App_RunOnUiThread([&] { answer = events_.on_error(code, buttons); });
    return answer;
  }
  const unsigned flags = buttons == StageButtons::kOk         ? kBoxOk
                         : buttons == StageButtons::kOkCancel ? kBoxOkCancel
                                                              : kBoxAbortRetryIgnore;
  return ToAnswer(App_AskMessageBox(code, flags, subject, details), StageAnswer::kAbort);
}

StageAnswer CWindowStageListener::AskToGoOn(ErrCode code, WStringView subject,
                                            WStringView consequence) {
  NoteAsked(code, subject);
  if (events_.on_error) return AskError(code, StageButtons::kOkCancel, subject, {});
  return ToAnswer(App_AskMessageBox(code, kBoxOkCancel, subject, consequence), StageAnswer::kAbort);
}

bool CWindowStageListener::AskYesNo(WStringView question) {
  return App_AskMessageText(kBoxQuestion | kBoxYesNo, question) == IDYES;
}

bool CWindowStageListener::AskPassword(WStringView path, bool refused, WString* password) {
  const auto answer = App_AskPassword(path, refused);
  if (answer) *password = *answer;
  return answer.has_value();
}

bool CWindowStageListener::AskOwnerPassword(WStringView path, WStringView reason, bool refused,
                                            WString* password) {
  const auto answer = App_AskPassword(path, refused, reason);
  if (answer) *password = *answer;
  return answer.has_value();
}

StageAnswer CWindowStageListener::AskReplace(WString* path) {
  return AskAboutFile(CReplaceDialog(*path, true), path, StageAnswer::kCancel);
}

StageAnswer CWindowStageListener::AskWriteError(ErrCode code, WString* path) {
  NoteAsked(code, *path);
  const StageAnswer answer =
      AskAboutFile(CWriteErrorDialog(*path, code), path, StageAnswer::kAbort);
  NoteAsked(code, *path);
  return answer;
}
