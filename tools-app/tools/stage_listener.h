#pragma once

#include "base/error.h"
#include "base/progress.h"
#include "base/types.h"

class CItemNode;

// The bar of the whole stage with its text line, and those of the current step.
enum class StageBar { kOverall = 0, kStep = 1 };

inline constexpr int64_t kIndeterminate = -1;

// The buttons of a message box, and the further ones of the file questions.
enum class StageAnswer {
  kOk = 1,
  kCancel = 2,
  kAbort = 3,
  kRetry = 4,
  kIgnore = 5,
  kYes = 6,
  kNo = 7,
  kSaveAs = 8,
  kYesToAll = 1168,
  kNoToAll = 1169,
  kAutomatic = 1173,
};

enum class StageButtons { kAbortRetryIgnore, kOk, kOkCancel };

// What a running stage tells and asks, on the stage's own thread. Texts are English; the listener
// translates them. As it stands, this class shows nothing and gives the answers of a run that
// nobody watches.
class CStageListener {
 public:
  virtual ~CStageListener() = default;

  // Whether there is a user to answer the questions.
  virtual bool IsInteractive() const { return false; }
  virtual bool IsCancelled() const { return false; }

  // Beginning the overall bar takes an earlier cancel back.
  virtual void BeginBar(StageBar, int64_t /*range*/, bool /*can_cancel*/) {}
  virtual void SetPosition(StageBar, int64_t /*position*/) {}
  virtual void EndBar(StageBar) {}
  virtual void SetTitle(WStringView) {}
  virtual void SetText(StageBar, WStringView) {}
  virtual void SetIndeterminate(bool) {}

  // For the page that started the stage.
  virtual void OnActivity(WStringView /*text*/) {}
  // How a sending has ended: well, with a warning, or not at all. `details` tell the user more
  // than the code can, if anything; `subject`, as "host, port 25", the server that failed, if one
  // did, or the key of the setting that it could not take.
  virtual void OnOutcome(ErrCode, WStringView /*details*/, WStringView /*subject*/) {}
  virtual void OnImagesFound(uint32_t /*count*/) {}
  // A source was opened, or a result written.
  virtual void OnItemAdded(CItemNode&) {}

  // Something failed for good; `subject` is the file concerned, if any, and `details` tell more
  // than the code can. A user has been asked about it already.
  virtual void ReportFailure(ErrCode, WStringView /*subject*/, WStringView /*details*/) {}
  // Something the user is to hear of, although the run goes on as if it had not happened.
  virtual void ReportWarning(ErrCode code, WStringView subject, WStringView details) {
    ReportFailure(code, subject, details);
  }
  // A failure that no code describes, in English words: what a written file lacks.
  virtual void ReportFailureText(WStringView /*line*/) {}

  // `subject` is the file that the question is about, if any; `details` are those of the failure
  // as the outcomes of the run carry it, so that the question says the same.
  virtual StageAnswer AskError(ErrCode, StageButtons, WStringView /*subject*/,
                               WStringView /*details*/ = {}) {
    return StageAnswer::kIgnore;
  }
  // An OK and Cancel question whose `consequence` says what OK will do.
  virtual StageAnswer AskToGoOn(ErrCode code, WStringView subject, WStringView /*consequence*/) {
    return AskError(code, StageButtons::kOkCancel, subject);
  }
  virtual bool AskYesNo(WStringView /*question*/) { return true; }
  // `refused`: the password in `password` was tried and not accepted, even an empty one. False
  // gives up.
  virtual bool AskPassword(WStringView /*path*/, bool /*refused*/, WString* /*password*/) {
    return false;
  }
  // For the rights that a source withholds from its user; `reason` says what the job would do.
  virtual bool AskOwnerPassword(WStringView /*path*/, WStringView /*reason*/, bool /*refused*/,
                                WString* /*password*/) {
    return false;
  }
  // With kSaveAs these two set `path` to the new name.
  virtual StageAnswer AskReplace(WString* /*path*/) { return StageAnswer::kAutomatic; }
  virtual StageAnswer AskWriteError(ErrCode, WString* /*path*/) { return StageAnswer::kIgnore; }
};

// Shows a bar, which can be cancelled, until the scope ends.
class CStageProgress {
 public:
  CStageProgress(CStageListener& listener, StageBar bar, int64_t range, WStringView title = {})
      : listener_(listener), bar_(bar) {
    listener.BeginBar(bar, range, true);
    if (title.empty()) return;
    if (bar == StageBar::kOverall) listener.SetTitle(title);
    listener.SetText(bar, bar == StageBar::kOverall ? WStringView() : title);
  }
  CStageProgress(const CStageProgress&) = delete;
  CStageProgress& operator=(const CStageProgress&) = delete;
  ~CStageProgress() { listener_.EndBar(bar_); }

  // Both are false once the user has cancelled.
  bool MoveTo(int64_t position) {
    listener_.SetPosition(bar_, position_ = position);
    return !listener_.IsCancelled();
  }
  bool Step() { return MoveTo(position_ + 1); }

 private:
  CStageListener& listener_;
  StageBar bar_;
  int64_t position_ = 0;
};

// Shows an engine's progress on the step bar. The listener must outlive the callback.
inline ProgressCallback Tool_EngineProgress(CStageListener& listener) {
  return [&listener](ProgressKind kind, uint32_t value) {
    if (kind == ProgressKind::kBegin) listener.BeginBar(StageBar::kStep, value, true);
    if (kind == ProgressKind::kPosition) listener.SetPosition(StageBar::kStep, value);
    if (kind == ProgressKind::kEnd) listener.EndBar(StageBar::kStep);
    return !listener.IsCancelled();
  };
}
