#pragma once

#include "pdf/fonts/system_fonts.h"

// The state of one pass over the installed fonts.
struct FontSearchRecord {
  static constexpr int kStartScore = 11000;

  bool Found() const { return best_score < kStartScore; }

  FontRequest wanted;
  bool by_full_name = false;  // only a font whose full name is the wanted face counts
  FontRequest best;
  int best_score = kStartScore;
};

// Keeps the candidate, and says so, when it is closer than all before it. The slant counts before
// the weight.
bool Font_ScoreCandidate(const FontRequest& candidate, WStringView full_name,
                         FontSearchRecord* search);
