#pragma once

#include "base/error.h"
#include "base/progress.h"

// Reports any number of work units as about a thousand progress steps.
class CProgressScale {
 public:
  void SetCallback(ProgressCallback callback) { progress_.SetCallback(std::move(callback)); }

  void Begin(uint64_t total_units);
  // kErrNetCancelled when the callback asks to stop.
  ErrCode Advance(uint64_t units = 1);
  void End() { progress_.End(); }

 private:
  CProgress progress_;
  uint64_t units_done_ = 0;
  uint64_t units_per_step_ = 1;
};
