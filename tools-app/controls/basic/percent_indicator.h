#pragma once

#include <mutex>

#include "base/progress.h"
#include "ui/control.h"

// A striped progress bar with its percentage. Any thread may call the operations; only the
// window's own thread paints.
class CPercentIndicator : public CControl {
 public:
  // Starts at position 0.
  void SetRange(unsigned maximum);
  // Ignored unless a range is set.
  void SetPos(unsigned position);
  void Reset();
  // The three above, as a ProgressCallback asks for them.
  void Follow(ProgressKind kind, uint32_t value);
  bool IsActive() const;

 protected:
  void OnPaint(CCanvas& canvas, const RECT& client) override;

 private:
  struct State {
    // In thousandths, which is finer than any bar.
    int Share() const { return maximum ? static_cast<int>(position * 1000ull / maximum) : -1; }

    unsigned maximum = 0;  // 0 while inactive
    unsigned position = 0;
  };

  State Current() const;

  mutable std::mutex lock_;
  State state_;
};
