#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

#include "base/types.h"
#include "base/win/scoped_handle.h"

struct PrintTiming {
  // A document is done when no further job follows its last one within this time.
  std::chrono::milliseconds quiet = std::chrono::seconds(1);
  std::chrono::milliseconds first_job = std::chrono::minutes(2);
  std::chrono::milliseconds one_job = std::chrono::minutes(30);
  std::chrono::milliseconds page_load = std::chrono::minutes(1);
};

// The print jobs of the document that a worker is printing. The window thread reports the driver's
// messages here, and the worker waits for them while it serves its own message queue.
class CPrintJobs {
 public:
  struct NextJob {
    WString document;
    bool continues_workbook;
  };

  explicit CPrintJobs(PrintTiming timing);

  // For the window thread. There is no next job between two documents.
  std::optional<NextJob> DescribeNextJob() const;
  void OnJobStarted();
  void OnJobEnded();
  // Makes the worker's waits fail from now on.
  void Cancel();

  // For the worker.
  bool IsCancelled() const { return cancelled_; }
  void BeginDocument(const WString& path, bool is_workbook);
  void EndDocument();
  // False when no job came, or one did not end, in time.
  bool WaitForJobs() const;
  bool WaitForPage(const std::function<bool()>& is_loaded) const;

 private:
  using Clock = std::chrono::steady_clock;

  struct Progress {
    std::optional<WString> document;
    bool is_workbook = false;
    int started = 0;
    int open = 0;
    Clock::time_point last_change;
  };

  Progress Read() const;
  void Change(const std::function<void(Progress&)>& change);
  void Pause(Clock::duration most) const;

  const PrintTiming timing_;
  const CScopedHandle changed_;
  std::atomic<bool> cancelled_ = false;
  mutable std::mutex mutex_;
  Progress progress_;
};
