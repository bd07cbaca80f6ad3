#pragma once

#include <cstdint>
#include <functional>

enum class ProgressKind { kBegin = 1, kPosition = 2, kEnd = 3 };

// Called on the working thread with the total (kBegin) or the units done. Answering false to
// kPosition cancels: the operation then returns ErrCommon::kCancelled in its own facility.
using ProgressCallback = std::function<bool(ProgressKind kind, uint32_t value)>;

// Counts units of work and reports them at intervals. Without a callback every step goes on.
class CProgress {
 public:
  CProgress() = default;
  explicit CProgress(ProgressCallback callback) : callback_(std::move(callback)) {}

  void SetCallback(ProgressCallback callback) { callback_ = std::move(callback); }
  uint32_t Done() const { return done_; }

  // A step of 0 reports nothing.
  void Begin(uint32_t total, uint32_t step = 1);
  // Reports about every 65536 pixels, and not at all for a smaller picture.
  void BeginArea(uint32_t total, uint32_t width, uint32_t height);
  // False when the user has cancelled.
  [[nodiscard]] bool Step(uint32_t units = 1);
  void End();

  // Work counted in equal blocks.
  bool BeginBlocks(uint32_t count, uint32_t block_size);

 private:
  friend class CSubProgress;

  bool Report(ProgressKind kind, uint32_t value) const {
    return !callback_ || callback_(kind, value);
  }

  ProgressCallback callback_;
  uint32_t done_ = 0;
  uint32_t step_ = 0;
  uint32_t next_report_ = 0;
  uint32_t total_ = 0;
  uint32_t block_size_ = 1;
};

// Gives each of a row of nested operations one slice of the parent's range.
class CSubProgress {
 public:
  explicit CSubProgress(ProgressCallback parent);
  CSubProgress(const CSubProgress&) = delete;
  CSubProgress& operator=(const CSubProgress&) = delete;

  bool BeginBlocks(uint32_t slices, uint32_t slice_size);
  // A run on the child, from Begin to End, moves the parent through one slice.
  CProgress& Child() { return child_; }
  bool End();

 private:
  bool Callback(ProgressKind kind);
  uint32_t Position() const;

  CProgress parent_;
  CProgress child_;
  uint32_t base_ = 0;
};

// A callback that drives `progress`, which must outlive it.
ProgressCallback Prog_Forward(CProgress* progress);
