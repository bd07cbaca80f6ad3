#pragma once

#include <array>
#include <atomic>
#include <mutex>
#include <optional>

#include "tools-app/controls/basic/app_dialog.h"
#include "tools-app/controls/basic/busy_panel.h"
#include "tools-app/controls/basic/progress_panel.h"
#include "tools-app/tools/stage_listener.h"
#include "ui/message_loop.h"

// The one progress window. Any thread reports to it; a report only records the new state, which
// the window's own thread then shows, so no worker ever waits for painting. The window appears
// after a short delay and lingers a little, so that quick steps do not make it flash.
class CProgressDialog : public CAppDialog {
 public:
  CProgressDialog();

  // Starting the overall bar takes an earlier cancel back. The range may be kIndeterminate.
  void Start(StageBar bar, int64_t range, bool cancellable);
  void Finish(StageBar bar);
  void SetPos(StageBar bar, int64_t position);
  void SetIndeterminate(bool indeterminate);
  // The texts are translated already.
  void SetTitle(std::wstring title);
  void SetStatus(StageBar bar, std::wstring text);

  void Cancel();
  // As the Cancel button would: while a stage runs that takes it, or for the next stage of the
  // wait where none runs.
  void CancelIfCancellable();
  void ResetCancel() { cancelled_ = false; }
  bool IsCancelled() const { return cancelled_; }

 protected:
  void OnInit() override;
  void OnDestroy() override;
  void OnTimer(UINT_PTR id) override;
  bool OnCommand(int id, int code) override;

 private:
  struct Bar {
    int64_t range = 0;  // 0 while the bar is not in use
    int64_t position = 0;
    std::wstring status;
  };
  struct State {
    bool IsActive() const { return bars[0].range || bars[1].range; }

    std::array<Bar, 2> bars;
    std::wstring title;
    bool indeterminate = false;
    bool cancellable = false;
  };

  template <typename Change>
  void Update(Change change);
  void Refresh();
  void ShowBars(const State& state);
  void Arrange(const State& state);
  // The state as reported, which the shown one follows by a refresh.
  bool IsWorking();
  bool CanCancel() const;

  std::mutex lock_;
  State state_;
  bool refresh_posted_ = false;
  std::atomic<bool> cancelled_ = false;

  // Of the window's thread.
  CBusyPanel busy_panel_;
  CProgressPanel progress_panel_;
  SIZE template_size_ = {};
  bool wanted_ = false;
  std::optional<CScopedMessageFilter> key_filter_;
};
