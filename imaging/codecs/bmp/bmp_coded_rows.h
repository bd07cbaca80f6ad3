#pragma once

#include <vector>

#include "base/io/file_stream.h"

// The coded rows of a BMP page, which come from the top and are stored from the bottom: held
// until the last has come, in memory up to a budget and beyond it in a temporary file, so that a
// large page is never held whole.
class CBmpCodedRows {
 public:
  ErrCode Add(Bytes row);
  // What the rows take together.
  uint64_t Size() const { return ends_.empty() ? 0 : ends_.back(); }
  // Writes the rows, the last that came first.
  ErrCode WriteLastFirst(CStream& out);

 private:
  static constexpr uint64_t kMemoryBudget = 16 << 20;

  std::vector<Bytes> held_;     // the rows while they fit the budget
  CFileStream spill_;           // all rows once they do not
  std::vector<uint64_t> ends_;  // where each row ends
};
