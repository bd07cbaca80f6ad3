#include "base/progress.h"

#include <algorithm>

#include "base/checked_math.h"

void CProgress::Begin(uint32_t total, uint32_t step) {
  total_ = total;
  done_ = 0;
  step_ = step;
  next_report_ = std::min(step, total);
  if (step_ != 0) Report(ProgressKind::kBegin, total);
}

void CProgress::BeginArea(uint32_t total, uint32_t width, uint32_t height) {
  const double reports = static_cast<double>(width) * height / 65536;
  Begin(total, reports < 1 ? 0 : std::max(1u, static_cast<uint32_t>(height / reports)));
}

bool CProgress::Step(uint32_t units) {
  if (!callback_ || step_ == 0) return true;
  done_ += std::min(units, total_ - done_);
  if (done_ < next_report_) return true;
  if (next_report_ < total_) {
    next_report_ =
        static_cast<uint32_t>(std::min<uint64_t>(RoundUpTo<uint64_t>(done_, step_), total_));
  } else {
    ++next_report_;
  }
  return Report(ProgressKind::kPosition, done_);
}

void CProgress::End() {
  if (step_ != 0) Report(ProgressKind::kEnd, done_);
}

bool CProgress::BeginBlocks(uint32_t count, uint32_t block_size) {
  block_size_ = step_ = block_size;
  done_ = 0;
  total_ = count * block_size;
  return Report(ProgressKind::kBegin, total_);
}

CSubProgress::CSubProgress(ProgressCallback parent)
    : parent_(std::move(parent)),
      child_([this](ProgressKind kind, uint32_t) { return Callback(kind); }) {}

bool CSubProgress::BeginBlocks(uint32_t slices, uint32_t slice_size) {
  base_ = 0;
  return parent_.BeginBlocks(slices, slice_size);
}

bool CSubProgress::End() { return parent_.Report(ProgressKind::kEnd, Position()); }

bool CSubProgress::Callback(ProgressKind kind) {
  if (kind == ProgressKind::kPosition) return parent_.Report(kind, Position());
  if (kind == ProgressKind::kEnd) {
    base_ += parent_.block_size_;
    child_.done_ = 0;
  }
  return true;
}

uint32_t CSubProgress::Position() const {
  if (child_.total_ == 0) return base_;
  const uint64_t scaled = uint64_t{child_.done_} * parent_.block_size_ + child_.total_ / 2;
  return base_ + static_cast<uint32_t>(scaled / child_.total_);
}

ProgressCallback Prog_Forward(CProgress* progress) {
  return [progress](ProgressKind kind, uint32_t value) {
    if (kind == ProgressKind::kPosition) {
      return progress->Step(value - std::min(value, progress->Done()));
    }
    if (kind == ProgressKind::kBegin) progress->Begin(value);
    if (kind == ProgressKind::kEnd) progress->End();
    return true;
  };
}
