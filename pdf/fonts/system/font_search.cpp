#include "pdf/fonts/system/font_search.h"

#include <cstdlib>

bool Font_ScoreCandidate(const FontRequest& candidate, WStringView full_name,
                         FontSearchRecord* search) {
  constexpr int kWrongSlant = 10000;
  if (search->by_full_name && full_name != search->wanted.face) return false;
  const int score = (candidate.italic != search->wanted.italic ? kWrongSlant : 0) +
                    std::abs(search->wanted.weight - candidate.weight);
  if (score >= search->best_score) return false;
  search->best = candidate;
  search->best_score = score;
  return true;
}
