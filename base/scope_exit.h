#pragma once

#include <utility>

// Runs an action when the scope ends, unless it was dismissed.
template <typename Action>
class [[nodiscard]] CScopeExit {
 public:
  explicit CScopeExit(Action action) : action_(std::move(action)) {}
  CScopeExit(const CScopeExit&) = delete;
  CScopeExit& operator=(const CScopeExit&) = delete;
  ~CScopeExit() {
    if (armed_) action_();
  }

  void Dismiss() { armed_ = false; }

 private:
  Action action_;
  bool armed_ = true;
};
