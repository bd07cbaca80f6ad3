#include "converter/printing/print_jobs.h"

#include <algorithm>

CPrintJobs::CPrintJobs(PrintTiming timing)
    : timing_(timing), changed_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

std::optional<CPrintJobs::NextJob> CPrintJobs::DescribeNextJob() const {
  const Progress progress = Read();
  if (!progress.document) return std::nullopt;
  return NextJob{*progress.document, progress.is_workbook && progress.started > 0};
}

void CPrintJobs::OnJobStarted() {
  Change([](Progress& progress) {
    ++progress.started;
    ++progress.open;
  });
}

void CPrintJobs::OnJobEnded() {
  Change([](Progress& progress) { progress.open = std::max(progress.open - 1, 0); });
}

void CPrintJobs::Cancel() {
  cancelled_ = true;
  SetEvent(changed_.Get());
}

void CPrintJobs::BeginDocument(const WString& path, bool is_workbook) {
  Change([&](Progress& progress) { progress = {path, is_workbook}; });
}

void CPrintJobs::EndDocument() {
  Change([](Progress& progress) { progress = {}; });
}

bool CPrintJobs::WaitForJobs() const {
  // The application's own call may have taken any time.
  const Clock::time_point start = Clock::now();
  while (!cancelled_) {
    const Progress progress = Read();
    const bool all_ended = progress.started > 0 && progress.open == 0;
    const auto limit = all_ended           ? timing_.quiet
                       : progress.open > 0 ? timing_.one_job
                                           : timing_.first_job;
    const auto left = std::max(start, progress.last_change) + limit - Clock::now();
    if (left <= left.zero()) return all_ended;
    Pause(left);
  }
  return false;
}

bool CPrintJobs::WaitForPage(const std::function<bool()>& is_loaded) const {
  constexpr std::chrono::milliseconds kPollInterval(50);
  const Clock::time_point deadline = Clock::now() + timing_.page_load;
  while (!is_loaded()) {
    if (cancelled_ || Clock::now() > deadline) return false;
    Pause(kPollInterval);
  }
  return true;
}

CPrintJobs::Progress CPrintJobs::Read() const {
  const std::scoped_lock lock(mutex_);
  return progress_;
}

void CPrintJobs::Change(const std::function<void(Progress&)>& change) {
  const std::scoped_lock lock(mutex_);
  change(progress_);
  progress_.last_change = Clock::now();
  SetEvent(changed_.Get());
}

// COM delivers calls to the worker's apartment as messages.
void CPrintJobs::Pause(Clock::duration most) const {
  const HANDLE changed = changed_.Get();
  MsgWaitForMultipleObjects(
      1, &changed, FALSE, std::chrono::ceil<std::chrono::milliseconds>(most).count(), QS_ALLINPUT);
  for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) DispatchMessageW(&message);
}
