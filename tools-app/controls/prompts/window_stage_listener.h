#pragma once

#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "tools-app/tools/stage_listener.h"

// What a page wants to hear of its stage. Each runs on the user-interface thread while the stage
// waits.
struct StageEvents {
  std::function<void(WStringView text)> on_activity;
  std::function<void(ErrCode outcome, WStringView details, WStringView server)> on_outcome = {};
  std::function<void(uint32_t count)> on_images_found;
  std::function<void(CItemNode& item)> on_item_added;
  // Answers in place of the message box.
  std::function<StageAnswer(ErrCode code, StageButtons buttons)> on_error;
};

// Shows a stage's progress in the progress window and puts its questions to the user. Every
// failure and warning that the stage reports is kept, as the command line writes it, and those
// that no question has shown yet are told at the end (see TellUntold).
class CWindowStageListener : public CStageListener {
 public:
  explicit CWindowStageListener(StageEvents events = {}) : events_(std::move(events)) {}

  bool IsInteractive() const override { return true; }
  bool IsCancelled() const override;

  void BeginBar(StageBar bar, int64_t range, bool can_cancel) override;
  void SetPosition(StageBar bar, int64_t position) override;
  void EndBar(StageBar bar) override;
  void SetTitle(WStringView title) override;
  void SetText(StageBar bar, WStringView text) override;
  void SetIndeterminate(bool indeterminate) override;

  void OnActivity(WStringView text) override;
  void OnOutcome(ErrCode outcome, WStringView details, WStringView server) override;
  void OnImagesFound(uint32_t count) override;
  void OnItemAdded(CItemNode& item) override;
  void ReportFailure(ErrCode code, WStringView subject, WStringView details) override;
  void ReportWarning(ErrCode code, WStringView subject, WStringView details) override;
  void ReportFailureText(WStringView line) override;

  StageAnswer AskError(ErrCode code, StageButtons buttons, WStringView subject,
                       WStringView details) override;
  StageAnswer AskToGoOn(ErrCode code, WStringView subject, WStringView consequence) override;
  bool AskYesNo(WStringView question) override;
  bool AskPassword(WStringView path, bool refused, WString* password) override;
  bool AskOwnerPassword(WStringView path, WStringView reason, bool refused,
                        WString* password) override;
  StageAnswer AskReplace(WString* path) override;
  StageAnswer AskWriteError(ErrCode code, WString* path) override;

  // Shows the lines of the reports that the user has not seen in a question, in their order, in
  // one message box, and forgets them. Any thread may call it.
  void TellUntold();

 private:
  void Keep(WString line);
  void NoteAsked(ErrCode code, WStringView subject) { asked_.emplace(code, subject); }

  StageEvents events_;
  // What a question or the page's own account has shown, by code and file.
  std::set<std::pair<ErrCode, WString>> asked_;
  std::set<ErrCode> outcomes_shown_;
  std::vector<WString> untold_;
  bool untold_failure_ = false;
};
