#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

// A count that threads raise and wait for. The count is only read and changed under the lock, so a
// raise that comes between a waiter's test and its sleep still wakes it. The standard library's
// atomic waits and semaphores give no such promise in the Windows build: they test outside their
// lock and notify without it, and a wake-up can be lost for good.
class CCountSignal {
 public:
  void Raise() {
    {
      const std::lock_guard lock(mutex_);
      ++count_;
    }
    changed_.notify_all();
  }

  void Reset() {
    const std::lock_guard lock(mutex_);
    count_ = 0;
  }

  // Returns once the count is above `count`.
  void WaitAbove(size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return count_ > count; });
  }

  // Waits until the count is above 0 and takes 1 off it. False when `limit` passed first.
  bool Take(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, limit, [&] { return count_ > 0; })) return false;
    --count_;
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  size_t count_ = 0;
};
