#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Runs one job at a time on a thread of its own; a newer job stops and replaces the older one.
// A job works on its own data and never waits for the thread that started it, so that thread can
// always wait for the worker.
class CPreviewWorker {
 public:
  // What the starting thread is to do with the job's result.
  using Completion = std::function<void()>;
  using Job = std::function<Completion(const std::atomic<bool>& stop)>;

  // `on_done` is called on the worker's thread when there is a completion to run.
  explicit CPreviewWorker(std::function<void()> on_done) : on_done_(std::move(on_done)) {}
  ~CPreviewWorker();

  void Start(Job job);
  // No completion of an earlier job runs after this.
  void Cancel() { Start({}); }
  void WaitUntilIdle();
  void RunCompletion();

 private:
  void Run();

  const std::function<void()> on_done_;
  std::mutex mutex_;
  std::condition_variable changed_;
  Job pending_;
  Completion completion_;
  bool busy_ = false;
  bool ending_ = false;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};
