#include "pdf/fonts/codes/code_space.h"

#include <algorithm>
#include <optional>

bool CCodeSpace::Add(ByteSpan low, ByteSpan high) {
  if (low.size() != high.size() || low.empty() || low.size() > kMaxCodeLength) return false;
  Range range{.length = low.size(), .low = {}, .high = {}};
  std::ranges::copy(low, range.low.begin());
  std::ranges::copy(high, range.high.begin());
  ranges_.push_back(range);
  return true;
}

void CCodeSpace::Append(const CCodeSpace& other) {
  ranges_.insert(ranges_.end(), other.ranges_.begin(), other.ranges_.end());
}

size_t CCodeSpace::Range::Agreeing(ByteSpan bytes) const {
  size_t count = 0;
  while (count < std::min(length, bytes.size()) && bytes[count] >= low[count] &&
         bytes[count] <= high[count]) {
    ++count;
  }
  return count;
}

size_t CCodeSpace::CodeLength(ByteSpan bytes) const {
  if (bytes.empty() || ranges_.empty()) return std::min<size_t>(bytes.size(), 1);
  // The shortest code that lies in a range, else the range that agrees best, the shorter first.
  std::optional<size_t> matched;
  std::pair<size_t, size_t> best{0, 0};  // agreeing bytes, and four less the range's length
  for (const Range& range : ranges_) {
    const size_t agreeing = range.Agreeing(bytes);
    if (agreeing == range.length) matched = std::min(matched.value_or(range.length), range.length);
    const std::pair<size_t, size_t> candidate{agreeing, kMaxCodeLength - range.length};
    if (candidate > best) best = candidate;
  }
  const size_t length = matched.value_or(kMaxCodeLength - best.second);
  return std::clamp<size_t>(length, 1, bytes.size());
}
