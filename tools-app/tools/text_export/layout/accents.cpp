#include "tools-app/tools/text_export/layout/accents.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "tools-app/tools/text_export/layout/marks.h"
#include "tools-app/tools/text_export/layout/text_run.h"
#include "tools-app/tools/text_export/layout/unseen.h"

namespace {

struct ComposedAccent {
  char16_t letter;
  char16_t accent;
  char16_t composed;
};

#include "tools-app/tools/text_export/layout/accent_table.inc"

constexpr std::pair<char32_t, char32_t> kSpacingAccents[] = {
    {'^', 0x302},   {'`', 0x300},   {'~', 0x303},   {0xA8, 0x308},  {0xAF, 0x304},  {0xB4, 0x301},
    {0xB8, 0x327},  {0x2C6, 0x302}, {0x2C7, 0x30C}, {0x2C9, 0x304}, {0x2D8, 0x306}, {0x2D9, 0x307},
    {0x2DA, 0x30A}, {0x2DB, 0x328}, {0x2DC, 0x303}, {0x2DD, 0x30B},
};

constexpr char32_t kCedilla = 0x327;
constexpr char32_t kOgonek = 0x328;
constexpr char32_t kDotlessI = 0x131;
constexpr char32_t kDotlessJ = 0x237;

// Part of the font size by which an accent's middle may lie past its letter, as rounded positions
// place it.
constexpr double kTolerance = 0.02;

bool CanTakeAccent(WChar c) {
  return c > ' ' && !Tool_IsBlank(c) && !(c >= 0xD800 && c <= 0xDFFF) && !Tool_IsMark(c) &&
         !Tool_CombiningAccent(c);
}

// Letters, digits and blanks are no spacing accent, and they are most of a text.
constexpr bool MayBeSpacingAccent(char32_t c) {
  return !(c < '^' || (c > '`' && c < '~') || (c > '~' && c < 0xA8));
}

// A unit of the item's string: where its glyph starts and ends along the baseline.
struct Unit {
  WChar c;
  double start;
  double end;
  double Low() const { return std::min(start, end); }
  double High() const { return std::max(start, end); }
};

}  // namespace

char32_t Tool_CombiningAccent(char32_t c) {
  if (!MayBeSpacingAccent(c)) return 0;
  const auto* found = std::ranges::find(kSpacingAccents, c, &std::pair<char32_t, char32_t>::first);
  return found == std::end(kSpacingAccents) ? 0 : found->second;
}

char32_t Tool_ComposeAccent(char32_t letter, char32_t accent) {
  if (accent != kCedilla && accent != kOgonek) {
    if (letter == kDotlessI) letter = 'i';
    if (letter == kDotlessJ) letter = 'j';
  }
  const ComposedAccent key{static_cast<char16_t>(letter), static_cast<char16_t>(accent), 0};
  if (letter > 0xFFFF || accent > 0xFFFF) return 0;
  const auto order = [](const ComposedAccent& a, const ComposedAccent& b) {
    return std::pair(a.letter, a.accent) < std::pair(b.letter, b.accent);
  };
  const auto* found =
      std::lower_bound(std::begin(kComposedAccents), std::end(kComposedAccents), key, order);
  if (found == std::end(kComposedAccents) || found->letter != key.letter ||
      found->accent != key.accent) {
    return 0;
  }
  return found->composed;
}

void Tool_PutAccentsOnLetters(TextItemRecord* item) {
  const WString& text = item->text;
  const std::vector<double>& x = item->positions;
  if (item->vertical || text.size() < 2 || x.size() != text.size() + 1 ||
      item->adjustments.size() != text.size() || std::ranges::none_of(text, [](WChar c) {
        return MayBeSpacingAccent(c) && Tool_CombiningAccent(c) != 0;
      })) {
    return;
  }
  const double scale = Tool_TextScale(*item);
  std::vector<Unit> units;
  for (size_t i = 0; i < text.size(); ++i) {
    units.push_back({text[i], x[i], Tool_DrawnEnd(*item, i, scale)});
  }
  const double tolerance = std::abs(item->font_size) * kTolerance;
  const auto lies_over = [&](const Unit& accent, const Unit& letter) {
    const double middle = (accent.start + accent.end) / 2;
    return CanTakeAccent(letter.c) && middle > letter.Low() - tolerance &&
           middle < letter.High() + tolerance;
  };
  std::vector<Unit> put;
  bool changed = false;
  for (size_t i = 0; i < units.size(); ++i) {
    const char32_t accent = Tool_CombiningAccent(units[i].c);
    std::optional<Unit> letter;
    if (accent && i + 1 < units.size() && lies_over(units[i], units[i + 1])) {
      letter = units[++i];
    } else if (accent && !put.empty() && lies_over(units[i], put.back())) {
      letter = put.back();
      put.pop_back();
    }
    if (!letter) {
      put.push_back(units[i]);
      continue;
    }
    changed = true;
    if (const char32_t composed = Tool_ComposeAccent(letter->c, accent)) {
      put.push_back({static_cast<WChar>(composed), letter->start, letter->end});
    } else {
      put.push_back(*letter);
      put.push_back({static_cast<WChar>(accent), letter->end, letter->end});
    }
  }
  if (!changed) return;
  const double first_adjustment = item->adjustments.front();
  const double first_start = x.front();
  item->text.clear();
  item->positions.clear();
  item->adjustments.clear();
  // Where each glyph ends is in the TJ numbers now.
  item->spacings.assign(put.size(), 0);
  for (size_t i = 0; i < put.size(); ++i) {
    item->text.push_back(put[i].c);
    item->positions.push_back(put[i].start);
    if (i == 0) {
      item->adjustments.push_back(put[i].start == first_start ? first_adjustment : 0);
    } else {
      item->adjustments.push_back(scale == 0 ? 0 : (put[i - 1].end - put[i].start) / scale);
    }
  }
  item->positions.push_back(put.back().end);
}
