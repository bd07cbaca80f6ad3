#pragma once

#include <string>

#include "base/win/windows.h"

// One tab of a pane tab bar, which owns it once it is inserted.
class CPaneTabItem {
 public:
  explicit CPaneTabItem(std::wstring text, std::wstring tooltip = {})
      : text_(std::move(text)), tooltip_(std::move(tooltip)) {}

  std::wstring GetText() const { return text_; }
  // The text when the item has no tooltip text of its own.
  const std::wstring& ToolTipText() const { return tooltip_.empty() ? text_ : tooltip_; }

 private:
  std::wstring text_;
  std::wstring tooltip_;
};
