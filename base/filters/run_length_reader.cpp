#include "base/filters/run_length_reader.h"

#include <algorithm>

namespace {

constexpr uint8_t kEndOfData = 128;

}  // namespace

bool CRunLengthReader::StartRun() {
  if (has_ended_ || input_.empty() || input_[0] == kEndOfData) {
    has_ended_ = true;
    return false;
  }
  const uint8_t length = input_[0];
  input_ = input_.subspan(1);
  if (length < kEndOfData) {
    literals_ = std::min<size_t>(length + 1, input_.size());
    was_cut_ = was_cut_ || literals_ < size_t{length} + 1;
    return true;
  }
  if (input_.empty()) {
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
      const size_t count = std::min(literals_, rest.size());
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
