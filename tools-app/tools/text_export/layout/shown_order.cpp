#include "tools-app/tools/text_export/layout/shown_order.h"

#include <algorithm>

#include "base/text/bidi.h"
#include "base/text/unicode.h"
#include "tools-app/tools/text_export/layout/marks.h"

namespace {

using Direction = TextDirection;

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

// A sign next to a number, or next to a sign that is, is read with the number.
void JoinSignsToNumbers(WStringView text, std::vector<Cluster>* clusters) {
  const auto is_sign = [&](const Cluster& cluster) {
    size_t at = cluster.start;
    return cluster.direction != Direction::kNumber &&
           Str_IsNumberSign(Str_NextCodePoint(text, &at));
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
    const Direction direction = Str_DirectionOf(Str_NextCodePoint(text, &i));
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

// Whether the letters of a glyph are all written from the right, save for neutrals: a replacement
// text that holds a word or a number written from the left is left as it is given.
bool IsReadFromRight(WStringView letters) {
  bool from_right = false;
  for (size_t i = 0; i < letters.size();) {
    const Direction direction = Str_DirectionOf(Str_NextCodePoint(letters, &i));
    if (ReadsFromLeft(direction)) return false;
    from_right = from_right || direction == Direction::kRightToLeft;
  }
  return from_right;
}

// Reverses the letters of `text`, each with the marks after it.
void ReverseLetters(std::span<WChar> text) {
  const std::vector<Cluster> clusters = Clusters({text.data(), text.size()});
  WString reversed;
  for (auto cluster = clusters.rbegin(); cluster != clusters.rend(); ++cluster)
    reversed.append(text.data() + cluster->start, cluster->end - cluster->start);
  std::ranges::copy(reversed, text.begin());
}

}  // namespace

void LetterDirections::Count(WStringView text) {
  for (size_t i = 0; i < text.size();) {
    const Direction direction = Str_DirectionOf(Str_NextCodePoint(text, &i));
    if (direction != Direction::kLeftToRight && direction != Direction::kRightToLeft) continue;
    ++letters;
    from_right += direction == Direction::kRightToLeft;
  }
}

std::vector<size_t> Tool_ReadingOrder(std::span<WChar> shown) {
  if (!Str_HasRightToLeft({shown.data(), shown.size()})) return {};
  std::vector<Cluster> clusters = Clusters({shown.data(), shown.size()});
  const auto count = [&](Direction direction) {
    return std::ranges::count(clusters, direction, &Cluster::direction);
  };
  if (count(Direction::kRightToLeft) == 0) return {};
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
    const char32_t mirrored = Str_MirroredOf(shown[cluster.start]);
    if (cluster.from_right && cluster.direction == Direction::kNeutral && mirrored <= 0xFFFF)
      shown[cluster.start] = static_cast<WChar>(mirrored);
    for (size_t i = cluster.start; i < cluster.end; ++i) order.push_back(i);
  }
  return order;
}

void Tool_ShowLettersOfGlyphs(std::span<WChar> text, const std::vector<bool>& starts_glyph) {
  if (starts_glyph.size() != text.size() || std::ranges::all_of(starts_glyph, std::identity()))
    return;
  for (size_t start = 0; start < text.size();) {
    size_t end = start + 1;
    while (end < text.size() && !starts_glyph[end]) ++end;
    const std::span<WChar> letters = text.subspan(start, end - start);
    if (letters.size() > 1 && IsReadFromRight({letters.data(), letters.size()}))
      ReverseLetters(letters);
    start = end;
  }
}
