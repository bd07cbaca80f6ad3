#pragma once

#include <array>
#include <cstdint>
#include <memory>

// A value for each 16-bit code, stored in pages that are made on first use.
template <typename Value>
class CCodeTable {
 public:
  // Set this before any code.
  void SetDefault(Value value) { default_ = value; }

  Value Get(uint16_t code) const {
    const auto& page = pages_[code / kPageSize];
    return page ? (*page)[code % kPageSize] : default_;
  }

  void Set(uint16_t code, Value value) {
    auto& page = pages_[code / kPageSize];
    if (!page) {
      page = std::make_unique<Page>();
      page->fill(default_);
    }
    (*page)[code % kPageSize] = value;
  }

 private:
  static constexpr size_t kPageSize = 256;
  using Page = std::array<Value, kPageSize>;

  std::array<std::unique_ptr<Page>, 0x10000 / kPageSize> pages_;
  Value default_{};
};
