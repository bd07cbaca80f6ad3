#pragma once

#include "pdf/fonts/system/system_font.h"

// The state of one pass over the installed fonts.
struct FontSearchRecord {
  static constexpr int kStartScore = 11000;

  int weight = kFontWeightNormal;
  bool italic = false;
  WString full_name;  // when set, only fonts of this full name count
  SystemFont best;
  int best_score = kStartScore;
};

// Keeps the candidate when it is closer than all before it; the slant counts before the weight.
void Font_ScoreCandidate(const SystemFont& candidate, WStringView full_name,
                         FontSearchRecord* search);
