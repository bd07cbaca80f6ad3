#pragma once

#include <unordered_map>

#include "base/types.h"

// Values that are numbered in the order of their first use.
template <typename Value>
class CExportTable {
 public:
  int FindOrAdd(const Value& value) {
    const auto [entry, is_new] = numbers_.try_emplace(value, static_cast<int>(values_.size()));
    if (is_new) values_.push_back(value);
    return entry->second;
  }

  const std::vector<Value>& Values() const { return values_; }

 private:
  std::vector<Value> values_;
  std::unordered_map<Value, int> numbers_;
};

using CExportFontTable = CExportTable<WString>;
using CExportColorTable = CExportTable<uint32_t>;  // 0x00BBGGRR
