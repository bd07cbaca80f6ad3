#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

// A value for each code of up to four bytes, stored in pages that are made on first use. The codes
// of one and two bytes, which nearly all fonts use, are found without a search.
template <typename Value>
class CCodeTable {
 public:
  // Set this before any code.
  void SetDefault(Value value) { default_ = value; }

  Value Get(uint32_t code) const {
    const Page* page = FindPage(code / kPageSize);
    return page ? (*page)[code % kPageSize] : default_;
  }

  void Set(uint32_t code, Value value) {
    std::unique_ptr<Page>& page =
        code < kNearCodes ? near_pages_[code / kPageSize] : far_pages_[code / kPageSize];
    if (!page) {
      page = std::make_unique<Page>();
      page->fill(default_);
    }
    (*page)[code % kPageSize] = value;
  }

  // Calls `visit` (code, value) for every code of more than two bytes in a page that was made.
  template <typename Visit>
  void ForEachLongCode(const Visit& visit) const {
    for (const auto& [number, page] : far_pages_) {
      for (uint32_t i = 0; i < kPageSize; ++i) visit(number * kPageSize + i, (*page)[i]);
    }
  }

 private:
  static constexpr uint32_t kPageSize = 256;
  static constexpr uint32_t kNearCodes = 0x10000;
  using Page = std::array<Value, kPageSize>;

  const Page* FindPage(uint32_t number) const {
    if (number < kNearCodes / kPageSize) return near_pages_[number].get();
    const auto found = far_pages_.find(number);
    return found == far_pages_.end() ? nullptr : found->second.get();
  }

  std::array<std::unique_ptr<Page>, kNearCodes / kPageSize> near_pages_;
  std::unordered_map<uint32_t, std::unique_ptr<Page>> far_pages_;
  Value default_{};
};
