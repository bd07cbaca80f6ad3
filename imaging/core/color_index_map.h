#pragma once

#include <optional>

#include "imaging/core/image_types.h"

// Numbers up to 256 colours in the order in which they are added.
class CColorIndexMap {
 public:
  // The colour's index; empty for a new colour when the map is full.
  std::optional<uint8_t> Add(uint8_t blue, uint8_t green, uint8_t red) {
    Slot& slot = slots_[Locate(Key(blue, green, red))];
    if (slot.key == kFree) {
      if (count_ == palette_.size()) return std::nullopt;
      slot = {Key(blue, green, red), static_cast<uint8_t>(count_)};
      palette_[count_++] = {blue, green, red};
    }
    return slot.index;
  }

  std::optional<uint8_t> Find(uint8_t blue, uint8_t green, uint8_t red) const {
    const Slot& slot = slots_[Locate(Key(blue, green, red))];
    return slot.key == kFree ? std::nullopt : std::optional(slot.index);
  }

  std::span<const PaletteEntry> Colors() const { return {palette_.data(), count_}; }

 private:
  static constexpr uint32_t kFree = UINT32_MAX;
  static constexpr int kSlotBits = 11;

  struct Slot {
    uint32_t key = kFree;
    uint8_t index = 0;
  };

  static uint32_t Key(uint32_t blue, uint32_t green, uint32_t red) {
    return red << 16 | green << 8 | blue;
  }

  size_t Locate(uint32_t key) const {
    size_t place = key * 0x9E3779B1u >> (32 - kSlotBits);
    while (slots_[place].key != key && slots_[place].key != kFree) {
      place = (place + 1) % slots_.size();
    }
    return place;
  }

  std::array<Slot, 1 << kSlotBits> slots_;
  Palette palette_{};
  size_t count_ = 0;
};
