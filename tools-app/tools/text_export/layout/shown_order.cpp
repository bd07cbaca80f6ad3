#include "tools-app/tools/text_export/layout/shown_order.h"

#include <algorithm>

#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "tools-app/tools/text_export/layout/marks.h"

namespace {

// Numbers read from the left, but belong to the text written from the right around them.
enum class Direction { kNeutral, kLeftToRight, kRightToLeft, kNumber };

constexpr std::pair<WChar, WChar> kRightToLeft[] = {{0x0590, 0x05FF}, {0x0600, 0x065F},
                                                    {0x066A, 0x06EF}, {0x06FA, 0x08FF},
                                                    {0xFB1D, 0xFDFF}, {0xFE70, 0xFEFF}};

bool IsRightToLeft(WChar c) { return Tool_IsRightToLeft(c); }

Direction DirectionOf(WChar c) {
  if (Str_IsDigit(c) || (c >= 0x660 && c <= 0x669) || (c >= 0x6F0 && c <= 0x6F9))
    return Direction::kNumber;
  if (IsRightToLeft(c)) return Direction::kRightToLeft;
  // Letters of other scripts, and the halves of a surrogate pair, read from the left; spaces,
  // punctuation and symbols go with the text around them.
  const bool is_symbol = c < 0xC0 || (c >= 0x2000 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x303F);
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || !is_symbol)
    return Direction::kLeftToRight;
  return Direction::kNeutral;
}

bool ReadsFromLeft(Direction direction) {
  return direction == Direction::kLeftToRight || direction == Direction::kNumber;
}

// A letter with the marks that follow it, from `start` to `end`.
struct Cluster {
  size_t start;
  size_t end;
  Direction direction;
  bool from_right = false;  // read from the right
};

constexpr std::pair<WChar, WChar> kMirrored[] = {{'(', ')'}, {'[', ']'},   {'{', '}'},
                                                 {'<', '>'}, {0xAB, 0xBB}, {0x2039, 0x203A}};

WChar Mirror(WChar c) {
  for (const auto& [open, close] : kMirrored) {
    if (c == open) return close;
    if (c == close) return open;
  }
  return c;
}

// Signs that go with a number beside them, as a percent or a currency: the terminators of the
// bidirectional rules.
bool IsNumberSign(WChar c) {
  return (c >= '#' && c <= '%') || (c >= 0xA2 && c <= 0xA5) || c == 0xB0 || c == 0xB1 ||
         c == 0x066A || (c >= 0x2030 && c <= 0x2034) || (c >= 0x20A0 && c <= 0x20CF) ||
         c == 0x212E || c == 0x2213;
}

// A sign next to a number, or next to a sign that is, is read with the number.
void JoinSignsToNumbers(WStringView text, std::vector<Cluster>* clusters) {
  const auto is_sign = [&](const Cluster& cluster) {
    return cluster.direction != Direction::kNumber && IsNumberSign(text[cluster.start]);
  };
  for (size_t i = 0; i < clusters->size(); ++i) {
    if ((*clusters)[i].direction != Direction::kNumber) continue;
    for (size_t j = i; j > 0 && is_sign((*clusters)[j - 1]); --j)
      (*clusters)[j - 1].direction = Direction::kNumber;
    for (size_t j = i + 1; j < clusters->size() && is_sign((*clusters)[j]); ++j)
      (*clusters)[j].direction = Direction::kNumber;
  }
}

std::vector<Cluster> Clusters(WStringView text) {
  std::vector<Cluster> clusters;
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    const Direction direction = DirectionOf(text[i]);
    ++i;
    if (Str_IsHighSurrogate(text[start]) && i < text.size()) ++i;
    while (i < text.size() && Tool_IsMark(text[i])) ++i;
    clusters.push_back({start, i, direction});
  }
  JoinSignsToNumbers(text, &clusters);
  return clusters;
}

// Turns clusters [first, last) to be read from the right, and within them each stretch written
// from the left back again.
void ReadFromRight(std::vector<Cluster>* clusters, size_t first, size_t last) {
  const auto begin = clusters->begin();
  std::reverse(begin + first, begin + last);
  for (size_t i = first; i < last; ++i) (*clusters)[i].from_right = true;
  for (size_t i = first; i < last;) {
    if (!ReadsFromLeft((*clusters)[i].direction)) {
      ++i;
      continue;
    }
    size_t end = i + 1;
    for (size_t j = i + 1; j < last && (*clusters)[j].direction != Direction::kRightToLeft; ++j) {
      if (ReadsFromLeft((*clusters)[j].direction)) end = j + 1;
    }
    std::reverse(begin + i, begin + end);
    for (size_t j = i; j < end; ++j) (*clusters)[j].from_right = false;
    i = end;
  }
}

}  // namespace

bool Tool_IsRightToLeft(WChar c) {
  return c >= kRightToLeft[0].first && std::ranges::any_of(kRightToLeft, [&](const auto& range) {
           return c >= range.first && c <= range.second;
         });
}

void LetterDirections::Count(WStringView text) {
  for (const WChar c : text) {
    const bool is_latin_letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (c < 0x80 && !is_latin_letter) continue;
    ++letters;
    from_right += Tool_IsRightToLeft(c);
  }
}

std::vector<size_t> Tool_ReadingOrder(std::span<WChar> shown) {
  if (std::ranges::none_of(shown, IsRightToLeft)) return {};
  std::vector<Cluster> clusters = Clusters({shown.data(), shown.size()});
  const auto count = [&](Direction direction) {
    return std::ranges::count(clusters, direction, &Cluster::direction);
  };
  if (count(Direction::kRightToLeft) >= count(Direction::kLeftToRight)) {
    ReadFromRight(&clusters, 0, clusters.size());
  } else {
    for (size_t i = 0; i < clusters.size(); ++i) {
      if (clusters[i].direction != Direction::kRightToLeft) continue;
      size_t end = i + 1;
      for (size_t j = i + 1;
           j < clusters.size() && clusters[j].direction != Direction::kLeftToRight; ++j) {
        if (clusters[j].direction == Direction::kRightToLeft) end = j + 1;
      }
      ReadFromRight(&clusters, i, end);
      i = end - 1;
    }
  }
  std::vector<size_t> order;
  order.reserve(shown.size());
  for (const Cluster& cluster : clusters) {
    if (cluster.from_right && cluster.direction == Direction::kNeutral)
      shown[cluster.start] = Mirror(shown[cluster.start]);
    for (size_t i = cluster.start; i < cluster.end; ++i) order.push_back(i);
  }
  return order;
}
