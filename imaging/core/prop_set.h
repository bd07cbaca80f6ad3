#pragma once

#include <map>
#include <optional>
#include <variant>

#include "base/types.h"

// Integers, reals and texts under four-character codes, in the order of the codes.
class CPropSet {
 public:
  using Value = std::variant<int32_t, double, WString>;

  // Takes any integer, bool or enumeration.
  template <typename T>
  void SetInt(uint32_t id, T value) {
    values_[id] = static_cast<int32_t>(value);
  }
  void SetDouble(uint32_t id, double value) { values_[id] = value; }
  void SetString(uint32_t id, WStringView text) { values_[id] = WString(text); }
  void Set(uint32_t id, Value value) { values_[id] = std::move(value); }
  void Remove(uint32_t id) { values_.erase(id); }

  const Value* Find(uint32_t id) const {
    const auto place = values_.find(id);
    return place == values_.end() ? nullptr : &place->second;
  }

  // Empty when the property is absent or of another type.
  template <typename T = int32_t>
  std::optional<T> GetInt(uint32_t id) const {
    const int32_t* value = std::get_if<int32_t>(Find(id));
    return value ? std::optional(static_cast<T>(*value)) : std::nullopt;
  }
  std::optional<double> GetDouble(uint32_t id) const {
    const double* value = std::get_if<double>(Find(id));
    return value ? std::optional(*value) : std::nullopt;
  }
  WStringView GetString(uint32_t id) const {
    const WString* text = std::get_if<WString>(Find(id));
    return text ? WStringView(*text) : WStringView();
  }
  bool IsOn(uint32_t id) const { return GetInt(id).value_or(0) != 0; }

  const std::map<uint32_t, Value>& Values() const { return values_; }

 private:
  std::map<uint32_t, Value> values_;
};
