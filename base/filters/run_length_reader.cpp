#include "base/filters/run_length_reader.h"

#include <algorithm>

namespace {

constexpr uint8_t kEndOfData = 128;

}  // namespace

bool CRunLengthReader::HasInput() {
  while (input_.empty() && more_) {
    input_ = more_();
    if (input_.empty()) more_ = nullptr;
  }
  return !input_.empty();
}

bool CRunLengthReader::StartRun() {
  if (has_ended_ || !HasInput() || input_[0] == kEndOfData) {
    has_ended_ = true;
    return false;
  }
  const uint8_t length = input_[0];
  input_ = input_.subspan(1);
  if (length < kEndOfData) {
    literals_ = size_t{length} + 1;
    // Data held whole shows at once whether the run is cut.
    if (!more_ && input_.size() < literals_) {
      literals_ = input_.size();
      was_cut_ = true;
    }
    return true;
  }
  if (!HasInput()) {
    was_cut_ = true;
    has_ended_ = true;
    return false;
  }
  repeated_ = input_[0];
  input_ = input_.subspan(1);
  repeats_ = 257 - length;
  return true;
}

size_t CRunLengthReader::Read(MutableByteSpan out) {
  size_t done = 0;
  while (done < out.size()) {
    const MutableByteSpan rest = out.subspan(done);
    if (repeats_ > 0) {
      const size_t count = std::min(repeats_, rest.size());
      std::fill_n(rest.begin(), count, repeated_);
      repeats_ -= count;
      done += count;
    } else if (literals_ > 0) {
      if (!HasInput()) {
        literals_ = 0;
        was_cut_ = true;
        has_ended_ = true;
        break;
      }
      const size_t count = std::min({literals_, rest.size(), input_.size()});
      std::copy_n(input_.begin(), count, rest.begin());
      input_ = input_.subspan(count);
      literals_ -= count;
      done += count;
    } else if (!StartRun()) {
      break;
    }
  }
  return done;
}
