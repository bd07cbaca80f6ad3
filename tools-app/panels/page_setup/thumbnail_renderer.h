#pragma once

#include <deque>
#include <mutex>
#include <thread>

#include "tools-app/panels/page_setup/page_cell_list.h"

// Builds the thumbnails of the pages in view on a thread of its own, and keeps the most recent
// within a memory budget. The worker owns a page's thumbnail until it is ready; the window thread
// may change one only while the renderer is stopped.
class CThumbnailRenderer {
 public:
  // `on_ready` is called on the worker thread, and must not wait for the window thread.
  explicit CThumbnailRenderer(std::function<void(int index)> on_ready)
      : on_ready_(std::move(on_ready)) {}
  ~CThumbnailRenderer() { Stop(); }

  void SetPages(PageNodes pages);
  void SetVisibleRange(std::pair<int, int> range);

  // Calls `draw` with the page's thumbnail, which may be null, when that is ready. Otherwise it
  // queues the page and returns false.
  bool WithThumbnail(int index, const std::function<void(const CThumbnailHolder*)>& draw);

  // Waits for the worker. Nothing is queued until Resume.
  void Stop();
  void Resume();
  // For a page whose thumbnail is about to change.
  void Forget(int index);

 private:
  enum class State { kUnknown, kQueued, kReady };
  struct Cell {
    State state = State::kUnknown;
    size_t bytes = 0;
  };

  void Work();
  std::optional<int> TakeRequest();
  void Finish(int index, size_t bytes);
  void Release(int index);
  bool IsVisible(int index) const { return index >= visible_.first && index < visible_.second; }

  const std::function<void(int)> on_ready_;
  PageNodes pages_;
  std::thread worker_;

  std::mutex mutex_;  // guards all below
  std::vector<Cell> cells_;
  std::deque<int> queue_;
  std::deque<int> loaded_;  // oldest first
  std::pair<int, int> visible_;
  size_t total_bytes_ = 0;
  bool working_ = false;
  bool stopped_ = false;
};
