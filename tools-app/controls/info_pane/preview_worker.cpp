#include "tools-app/controls/info_pane/preview_worker.h"

#include <utility>

CPreviewWorker::~CPreviewWorker() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = ending_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void CPreviewWorker::Start(Job job) {
  const std::lock_guard lock(mutex_);
  stop_ = true;
  completion_ = {};
  pending_ = std::move(job);
  if (pending_ && !thread_.joinable()) thread_ = std::thread([this] { Run(); });
  changed_.notify_all();
}

void CPreviewWorker::WaitUntilIdle() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !busy_ && !pending_; });
}

void CPreviewWorker::RunCompletion() {
  std::unique_lock lock(mutex_);
  const Completion completion = std::exchange(completion_, {});
  lock.unlock();
  if (completion) completion();
}

void CPreviewWorker::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return ending_ || pending_; });
    if (ending_) return;
    const Job job = std::exchange(pending_, {});
    stop_ = false;
    busy_ = true;
    lock.unlock();
    Completion completion = job(stop_);
    lock.lock();
    busy_ = false;
    if (!stop_) {
      completion_ = std::move(completion);
      on_done_();
    }
    changed_.notify_all();
  }
}
