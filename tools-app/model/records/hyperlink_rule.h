#pragma once

#include "base/types.h"

class CSettingsTree;

// A text to find, and the link to lay over it.
struct HyperlinkRule {
  // The bits of `flags`. They are not those of the annotation.
  static constexpr int32_t kDontDisplay = 0x1;
  static constexpr int32_t kDontPrint = 0x4;

  uint32_t color = 0xFF0000;
  double opacity = 1;
  int32_t flags = 0;
  double width = 1;  // of the border
  int32_t style = 0;
  int32_t reserved = 0;
  WString text;
  WString hyperlink;

  bool operator==(const HyperlinkRule&) const = default;
};

// Returns whether the search is case sensitive.
bool Tool_LoadHyperlinkRules(const CSettingsTree& settings, std::vector<HyperlinkRule>* rules);
void Tool_StoreHyperlinkRules(CSettingsTree& settings, std::span<const HyperlinkRule> rules,
                              bool case_sensitive);
