#include "tools-app/controls/prompts/progress_dialog.h"

#include "resources/pdfkorrin3/prompts.h"
#include "ui/translation.h"

namespace {

constexpr UINT_PTR kVisibilityTimer = 4112;
constexpr UINT_PTR kRefreshTimer = 4113;
constexpr UINT kShowDelay = 75;
constexpr UINT kHideDelay = 200;
// However often a worker reports, the window follows at this pace.
constexpr UINT kRefreshDelay = 25;
constexpr int kExtraWidthOfBars = 101;
constexpr unsigned kBarSteps = 1000;

size_t IndexOf(StageBar bar) { return static_cast<size_t>(bar); }

}  // namespace

CProgressDialog::CProgressDialog() : CAppDialog(IDD_PROGRESS) {}

template <typename Change>
void CProgressDialog::Update(Change change) {
  const std::lock_guard guard(lock_);
  change(state_);
  if (!std::exchange(refresh_posted_, true)) PostCommand(IDC_PROGRESS_REFRESH);
}

// A cancel asked since the wait began holds for each stage of it: the wait resets it.
void CProgressDialog::Start(StageBar bar, int64_t range, bool cancellable) {
  Update([&](State& state) {
    state.bars[IndexOf(bar)].range = range ? range : 1;
    state.bars[IndexOf(bar)].position = 0;
    state.indeterminate = range == kIndeterminate;
    state.cancellable = cancellable;
  });
}

void CProgressDialog::Finish(StageBar bar) {
  Update([&](State& state) {
    state.bars[1].range = 0;
    if (bar == StageBar::kOverall) state.bars = {};
    state.indeterminate = state.bars[0].range == kIndeterminate;
  });
}

void CProgressDialog::SetPos(StageBar bar, int64_t position) {
  Update([&](State& state) { state.bars[IndexOf(bar)].position = position; });
}

void CProgressDialog::SetIndeterminate(bool indeterminate) {
  Update([&](State& state) { state.indeterminate = indeterminate; });
}

void CProgressDialog::SetTitle(std::wstring title) {
  Update([&](State& state) { state.title = std::move(title); });
}

void CProgressDialog::SetStatus(StageBar bar, std::wstring text) {
  Update([&](State& state) { state.bars[IndexOf(bar)].status = std::move(text); });
}

void CProgressDialog::Cancel() {
  cancelled_ = true;
  Update([](State&) {});
}

void CProgressDialog::CancelIfCancellable() {
  bool cancellable = false;
  {
    const std::lock_guard guard(lock_);
    // Before the first stage of a wait and between its stages, for the next stage to take.
    cancellable = !state_.IsActive() || state_.cancellable;
  }
  if (cancellable) Cancel();
}

void CProgressDialog::OnInit() {
  busy_panel_.CreateChild(window_, {}, 0, kHiddenChildStyle);
  progress_panel_.CreateChild(window_, {}, 0, kHiddenChildStyle);
  template_size_ = Rect_Size(ScreenRect());
  // The window is modeless, so its keys reach it only through the dialog manager.
  key_filter_.emplace([this](MSG& message) {
    return message.message == WM_KEYDOWN && GetAncestor(message.hwnd, GA_ROOT) == window_ &&
           IsDialogMessageW(window_, &message);
  });
  const std::lock_guard guard(lock_);
  refresh_posted_ = false;
}

void CProgressDialog::OnDestroy() { key_filter_.reset(); }

bool CProgressDialog::IsWorking() {
  const std::lock_guard guard(lock_);
  return state_.IsActive();
}

bool CProgressDialog::CanCancel() const {
  const CWindowRef cancel = Item(IDC_PROGRESS_CANCEL);
  return cancel.IsShown() && cancel.IsEnabled();
}

// Escape, the close box and Alt+F4 come as IDCANCEL and stop the run as the Cancel button does;
// Enter presses the button that has the focus, and does nothing else.
bool CProgressDialog::OnCommand(int id, int) {
  if (id == IDC_PROGRESS_REFRESH) Defer(kRefreshTimer, kRefreshDelay);
  // The dialog manager gives Enter as IDOK where no button is the default one.
  const bool cancel_pressed = id == IDOK && GetFocus() == Item(IDC_PROGRESS_CANCEL);
  if (id == IDC_PROGRESS_CANCEL || ((id == IDCANCEL || cancel_pressed) && CanCancel())) Cancel();
  return true;
}

void CProgressDialog::OnTimer(UINT_PTR id) {
  if (id == kRefreshTimer) return Refresh();
  if (wanted_ == IsShown()) return;
  // While a question is up the window is disabled, and must not appear on top of it.
  if (wanted_ && !IsEnabled()) return Defer(kVisibilityTimer, kShowDelay);
  // What the window last showed may be a refresh behind: a stage that has ended since, as one
  // does at the answer to its question, gets no window that would take the keyboard from the
  // page given back.
  if (wanted_ && !IsWorking()) return;
  if (wanted_) {
    Retranslate();
    Center();
  } else {
    busy_panel_.Stop();
    progress_panel_.Reset(0);
  }
  Show(wanted_);
}

void CProgressDialog::Refresh() {
  State state;
  {
    const std::lock_guard guard(lock_);
    state = state_;
    refresh_posted_ = false;
  }
  if (std::exchange(wanted_, state.IsActive()) != state.IsActive()) {
    Defer(kVisibilityTimer, wanted_ ? kShowDelay - kRefreshDelay : kHideDelay);
  }
  if (!wanted_) return;

  std::wstring caption = state.title.empty() ? Ui_Translate(L"Progress...") : state.title;
  if (cancelled_) caption += L" " + Ui_Translate(L"(Stopping...)");
  if (caption != Text()) SetText(caption);
  Item(IDC_PROGRESS_CANCEL).Enable(!cancelled_);
  Arrange(state);
  EnableMenuItem(GetSystemMenu(window_, FALSE), SC_CLOSE,
                 MF_BYCOMMAND | (CanCancel() ? MF_ENABLED : MF_GRAYED));
  ShowBars(state);
}

void CProgressDialog::ShowBars(const State& state) {
  if (state.indeterminate) {
    if (!busy_panel_.IsRunning()) busy_panel_.Start();
    busy_panel_.SetText(state.bars[!state.bars[1].status.empty()].status);
    return;
  }
  busy_panel_.Stop();
  for (int level : {0, 1}) {
    const Bar& bar = state.bars[level];
    progress_panel_.SetStatus(level, bar.status);
    if (bar.range <= 0) {
      if (level == 1) progress_panel_.Reset(level);
      continue;
    }
    progress_panel_.SetRange(level, kBarSteps);
    progress_panel_.SetPos(level,
                           std::clamp<int64_t>(bar.position, 0, bar.range) * kBarSteps / bar.range);
  }
}

void CProgressDialog::Arrange(const State& state) {
  const CWindowRef separator = Item(IDC_SEPARATOR);
  const CWindowRef cancel = Item(IDC_PROGRESS_CANCEL);
  const int rule_top = separator.Bounds().top;
  const RECT old = ScreenRect();
  const int frame_height = Rect_Height(old) - ClientRect().bottom;
  const SIZE size = {template_size_.cx + (state.indeterminate ? 0 : kExtraWidthOfBars),
                     state.cancellable ? template_size_.cy : frame_height + rule_top};
  const CWindowRef panel = state.indeterminate ? busy_panel_.Handle() : progress_panel_.Handle();
  if (panel.IsShown() && size.cy == Rect_Height(old)) return;

  SetBounds(Rect_At(Rect_Centered(old, size).left, old.top, size.cx, size.cy));
  const int width = ClientRect().right;
  panel.SetBounds({0, 6, width, rule_top - 3});
  busy_panel_.Show(state.indeterminate);
  progress_panel_.Show(!state.indeterminate);
  separator.Resize({width, CCaptionLabel::kStripHeight});
  cancel.SetBounds(Rect_Moved(cancel.Bounds(), width - 8 - cancel.Bounds().right, 0));
  ShowItems({IDC_SEPARATOR, IDC_PROGRESS_CANCEL}, state.cancellable);
}
