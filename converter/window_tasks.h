#pragma once

#include <deque>
#include <functional>
#include <mutex>

#include "ui/window_ref.h"

// Work that any thread hands to a window's thread, to be done there in order.
class CWindowTasks {
 public:
  // The window answers it by calling RunPending.
  static constexpr UINT kMessage = WM_APP;

  explicit CWindowTasks(const CWindowRef* window) : window_(*window) {}

  void Post(std::function<void()> task) {
    const std::scoped_lock lock(mutex_);
    tasks_.push_back(std::move(task));
    window_.Post(kMessage);
  }

  // A task may show a message box, whose loop then runs the tasks behind it.
  void RunPending() {
    while (const std::function<void()> task = TakeNext()) task();
  }

 private:
  std::function<void()> TakeNext() {
    const std::scoped_lock lock(mutex_);
    if (tasks_.empty()) return {};
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    return task;
  }

  const CWindowRef& window_;
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
};
