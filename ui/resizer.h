#pragma once

#include <span>

#include "ui/window_ref.h"

// How a control follows the size of its dialog.
enum ResizeFlags : unsigned {
  kSizeX = 0x01,
  kSizeY = 0x02,
  kMoveX = 0x04,
  kMoveY = 0x08,
  kCenterX = 0x20,
  kCenterY = 0x40,
};

struct ResizeRule {
  int id;
  unsigned flags;
  // Controls with the same non-zero group share the growth of their common bounds in proportion.
  int group = 0;
};

// Keeps a dialog's controls in place while it grows. It never lays out below the first size.
class CResizer {
 public:
  void Init(CWindowRef dialog, std::span<const ResizeRule> rules);
  void Layout() const;
  // The dialog's first outer size; zero before Init.
  SIZE MinimumSize() const { return minimum_; }

 private:
  struct Entry {
    ResizeRule rule;
    RECT bounds;
  };

  RECT Place(const Entry& entry, SIZE growth) const;

  CWindowRef dialog_;
  SIZE client_ = {};
  SIZE minimum_ = {};
  std::vector<Entry> entries_;
};
