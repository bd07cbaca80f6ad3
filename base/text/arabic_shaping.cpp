#include <algorithm>
#include <optional>
#include <string>

#include "base/text/bidi.h"
#include "base/text/unicode.h"

namespace {

// How a letter joins: to the letter before it alone (right-joining, as alef), or to both
// neighbours (dual-joining, as beh).
enum class Joining : uint8_t { kRight, kDual };

struct ArabicLetter {
  char32_t letter;
  Joining joining;
  // Its isolated form among the presentation forms; the final, initial and medial forms follow.
  char32_t isolated;
};

// From the Unicode Character Database: the letters of Arabic, and the most used ones of Persian and
// Urdu, that have presentation forms, with their joining types.
constexpr ArabicLetter kLetters[] = {
    {0x0622, Joining::kRight, 0xFE81}, {0x0623, Joining::kRight, 0xFE83},
    {0x0624, Joining::kRight, 0xFE85}, {0x0625, Joining::kRight, 0xFE87},
    {0x0626, Joining::kDual, 0xFE89},  {0x0627, Joining::kRight, 0xFE8D},
    {0x0628, Joining::kDual, 0xFE8F},  {0x0629, Joining::kRight, 0xFE93},
    {0x062A, Joining::kDual, 0xFE95},  {0x062B, Joining::kDual, 0xFE99},
    {0x062C, Joining::kDual, 0xFE9D},  {0x062D, Joining::kDual, 0xFEA1},
    {0x062E, Joining::kDual, 0xFEA5},  {0x062F, Joining::kRight, 0xFEA9},
    {0x0630, Joining::kRight, 0xFEAB}, {0x0631, Joining::kRight, 0xFEAD},
    {0x0632, Joining::kRight, 0xFEAF}, {0x0633, Joining::kDual, 0xFEB1},
    {0x0634, Joining::kDual, 0xFEB5},  {0x0635, Joining::kDual, 0xFEB9},
    {0x0636, Joining::kDual, 0xFEBD},  {0x0637, Joining::kDual, 0xFEC1},
    {0x0638, Joining::kDual, 0xFEC5},  {0x0639, Joining::kDual, 0xFEC9},
    {0x063A, Joining::kDual, 0xFECD},  {0x0641, Joining::kDual, 0xFED1},
    {0x0642, Joining::kDual, 0xFED5},  {0x0643, Joining::kDual, 0xFED9},
    {0x0644, Joining::kDual, 0xFEDD},  {0x0645, Joining::kDual, 0xFEE1},
    {0x0646, Joining::kDual, 0xFEE5},  {0x0647, Joining::kDual, 0xFEE9},
    {0x0648, Joining::kRight, 0xFEED}, {0x0649, Joining::kRight, 0xFEEF},
    {0x064A, Joining::kDual, 0xFEF1},  {0x067E, Joining::kDual, 0xFB56},
    {0x0686, Joining::kDual, 0xFB7A},  {0x0698, Joining::kRight, 0xFB8A},
    {0x06A9, Joining::kDual, 0xFB8E},  {0x06AF, Joining::kDual, 0xFB92},
    {0x06CC, Joining::kDual, 0xFBFC},
};

constexpr char32_t kLam = 0x0644;
constexpr char32_t kTatweel = 0x0640;
constexpr char32_t kZeroWidthJoiner = 0x200D;

// Lam followed by one of these alefs is the ligature whose isolated form is given; its final form
// follows.
constexpr std::pair<char32_t, char32_t> kLamAlef[] = {
    {0x0622, 0xFEF5}, {0x0623, 0xFEF7}, {0x0625, 0xFEF9}, {0x0627, 0xFEFB}};

const ArabicLetter* FindLetter(char32_t c) {
  const auto found = std::ranges::find(kLetters, c, &ArabicLetter::letter);
  return found == std::end(kLetters) ? nullptr : found;
}

// Marks above and below the letters, which joining passes over.
bool IsTransparent(char32_t c) {
  return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
         (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) ||
         (c >= 0x06E7 && c <= 0x06E8) || (c >= 0x06EA && c <= 0x06ED);
}

// Whether a letter joins to the one after it.
bool JoinsForward(char32_t c) {
  if (c == kTatweel || c == kZeroWidthJoiner) return true;
  const ArabicLetter* letter = FindLetter(c);
  return letter && letter->joining == Joining::kDual;
}

// Whether it joins to the one before it.
bool JoinsBackward(char32_t c) { return c == kTatweel || c == kZeroWidthJoiner || FindLetter(c); }

std::optional<char32_t> LamAlefOf(char32_t alef) {
  for (const auto& [letter, ligature] : kLamAlef) {
    if (letter == alef) return ligature;
  }
  return std::nullopt;
}

}  // namespace

WString Str_ShapeArabic(WStringView text) {
  std::u32string points;
  for (size_t i = 0; i < text.size();) points += Str_NextCodePoint(text, &i);
  const auto neighbour = [&](size_t i, int step) -> char32_t {
    for (auto j = static_cast<std::ptrdiff_t>(i) + step;
         j >= 0 && j < static_cast<std::ptrdiff_t>(points.size()); j += step) {
      if (!IsTransparent(points[j])) return points[j];
    }
    return 0;
  };
  std::u32string shaped;
  for (size_t i = 0; i < points.size(); ++i) {
    const char32_t c = points[i];
    const ArabicLetter* letter = FindLetter(c);
    if (!letter) {
      shaped += c;
      continue;
    }
    const bool joins_before = JoinsForward(neighbour(i, -1));
    if (c == kLam && i + 1 < points.size()) {
      if (const std::optional<char32_t> ligature = LamAlefOf(points[i + 1])) {
        shaped += *ligature + (joins_before ? 1 : 0);
        ++i;
        continue;
      }
    }
    const bool joins_after = letter->joining == Joining::kDual && JoinsBackward(neighbour(i, 1));
    const char32_t form = joins_before && joins_after ? 3 : joins_after ? 2 : joins_before ? 1 : 0;
    shaped += letter->isolated + form;
  }
  WString result;
  for (const char32_t c : shaped) Str_AppendCodePoint(&result, c);
  return result;
}
