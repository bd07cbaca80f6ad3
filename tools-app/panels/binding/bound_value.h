#pragma once

#include <functional>
#include <type_traits>

#include "tools-app/settings/settings_entry.h"

// The place that a control edits: a variable, a setting, or a pair of functions. T is int32_t,
// double or WString; an int32_t may stand for any integer, bool or enumeration.
template <typename T>
struct BoundValue {
  BoundValue(std::function<T()> getter, std::function<void(T)> setter,
             std::function<void()> refuser = {})
      : get(std::move(getter)), set(std::move(setter)), refuse(std::move(refuser)) {}

  template <typename Variable>
  BoundValue(Variable* variable)
      : get([variable] { return static_cast<T>(*variable); }),
        set([variable](T value) { *variable = static_cast<Variable>(value); }) {}

  BoundValue(CSettingsEntry& entry) {
    if constexpr (std::is_same_v<T, int32_t>) {
      get = [&entry] { return entry.GetInt(); };
      set = [&entry](T value) { entry.SetInt(value); };
      refuse = [&entry] { entry.MarkRefusedText(); };
    } else if constexpr (std::is_same_v<T, double>) {
      get = [&entry] { return entry.GetReal(); };
      set = [&entry](T value) { entry.SetReal(value); };
      refuse = [&entry] { entry.MarkRefusedText(); };
    } else {
      get = [&entry] { return entry.GetText(); };
      set = [&entry](T value) { entry.SetText(value); };
    }
  }

  std::function<T()> get;
  std::function<void(T)> set;
  // Told of a typed text that is no number, where the place can keep that for the run to name; for
  // a variable the field binder keeps it.
  std::function<void()> refuse;
};

using BoundInt = BoundValue<int32_t>;
using BoundReal = BoundValue<double>;
using BoundText = BoundValue<WString>;

// The bits of `mask`, in their places. Any other value sets all of them, so 1 sets a single flag.
inline BoundInt Ui_BindBits(uint32_t* flags, uint32_t mask) {
  return {[=] { return static_cast<int32_t>(*flags & mask); },
          [=](int32_t value) { *flags = (*flags & ~mask) | (value & ~mask ? mask : value); }};
}

// A truth value, for a control that shows its opposite.
inline BoundInt Ui_BindOpposite(BoundInt value) {
  return {[=] { return !value.get(); }, [=](int32_t opposite) { value.set(!opposite); }};
}
