#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// The libraries' growable array.
template <typename T>
using CDynArray = std::vector<T>;

// The application's array of items; `Pointer` says whether it owns them.
template <typename Pointer>
class CPtrArray : public std::vector<Pointer> {
 public:
  using std::vector<Pointer>::vector;

  // An index outside the array means its nearer end. Returns the index used.
  size_t Insert(ptrdiff_t index, Pointer item) {
    index = std::clamp<ptrdiff_t>(index, 0, std::ssize(*this));
    this->insert(this->begin() + index, std::move(item));
    return static_cast<size_t>(index);
  }

  // Bisects an array sorted by `compare(item)`, which is negative for items before the one
  // sought. Returns its index or, with `found` false, where to insert it.
  template <typename Compare>
  size_t Search(Compare compare, bool* found) const {
    const auto place = std::partition_point(this->begin(), this->end(),
                                            [&](const Pointer& item) { return compare(item) < 0; });
    *found = place != this->end() && compare(*place) == 0;
    return static_cast<size_t>(place - this->begin());
  }
};
