#include "base/text/bidi.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/text/unicode.h"

namespace {

// The classes of the bidirectional algorithm that a paragraph without explicit embeddings needs.
enum class Bidi : uint8_t { kL, kR, kAl, kEn, kEs, kEt, kAn, kCs, kNsm, kBn, kB, kS, kWs, kOn };

struct BidiRange {
  char32_t first;
  char32_t last;
  Bidi kind;
};

struct MirroredPair {
  char32_t c;
  char32_t mirrored;
};

#include "base/text/bidi_table.inc"

Bidi ClassOf(char32_t c) {
  const auto found = std::ranges::upper_bound(kBidiRanges, c, {}, &BidiRange::first);
  if (found == std::ranges::begin(kBidiRanges)) return Bidi::kL;
  const BidiRange& range = *std::prev(found);
  return c <= range.last ? range.kind : Bidi::kL;
}

bool IsStrongRightToLeft(Bidi kind) { return kind == Bidi::kR || kind == Bidi::kAl; }

// Spaces, separators and other neutrals, which take the direction of their neighbours.
bool IsNeutral(Bidi kind) {
  return kind == Bidi::kB || kind == Bidi::kS || kind == Bidi::kWs || kind == Bidi::kOn;
}

char32_t Mirror(char32_t c) {
  const auto found = std::ranges::lower_bound(kMirroredPairs, c, {}, &MirroredPair::c);
  return found != std::ranges::end(kMirroredPairs) && found->c == c ? found->mirrored : c;
}

std::u32string ToCodePoints(WStringView text) {
  std::u32string points;
  for (size_t i = 0; i < text.size();) points += Str_NextCodePoint(text, &i);
  return points;
}

WString FromCodePoints(const std::u32string& points) {
  WString text;
  for (const char32_t c : points) Str_AppendCodePoint(&text, c);
  return text;
}

// Rules W1 to W7: the weak classes resolved within the paragraph's one run.
void ResolveWeak(std::vector<Bidi>& kinds, Bidi start) {
  Bidi previous = start;
  for (Bidi& kind : kinds) {  // W1
    if (kind == Bidi::kNsm) kind = previous;
    if (kind != Bidi::kBn) previous = kind;
  }
  Bidi strong = start;
  for (Bidi& kind : kinds) {  // W2, W3
    if (kind == Bidi::kL || kind == Bidi::kR || kind == Bidi::kAl) strong = kind;
    if (kind == Bidi::kEn && strong == Bidi::kAl) kind = Bidi::kAn;
  }
  std::ranges::replace(kinds, Bidi::kAl, Bidi::kR);
  for (size_t i = 1; i + 1 < kinds.size(); ++i) {  // W4
    const Bidi before = kinds[i - 1], after = kinds[i + 1];
    if (kinds[i] == Bidi::kEs && before == Bidi::kEn && after == Bidi::kEn) kinds[i] = Bidi::kEn;
    if (kinds[i] == Bidi::kCs && before == after && (before == Bidi::kEn || before == Bidi::kAn))
      kinds[i] = before;
  }
  for (size_t i = 0; i < kinds.size();) {  // W5
    if (kinds[i] != Bidi::kEt) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < kinds.size() && kinds[end] == Bidi::kEt) ++end;
    const bool by_number =
        (i > 0 && kinds[i - 1] == Bidi::kEn) || (end < kinds.size() && kinds[end] == Bidi::kEn);
    if (by_number) std::fill(kinds.begin() + i, kinds.begin() + end, Bidi::kEn);
    i = end;
  }
  for (Bidi& kind : kinds) {  // W6
    if (kind == Bidi::kEs || kind == Bidi::kEt || kind == Bidi::kCs) kind = Bidi::kOn;
  }
  strong = start;
  for (Bidi& kind : kinds) {  // W7
    if (kind == Bidi::kL || kind == Bidi::kR) strong = kind;
    if (kind == Bidi::kEn && strong == Bidi::kL) kind = Bidi::kL;
  }
}

// Rules N1 and N2: neutrals between two runs of one direction take it, numbers counting as right
// to left; other neutrals take the paragraph's.
void ResolveNeutral(std::vector<Bidi>& kinds, Bidi paragraph) {
  const auto direction = [](Bidi kind) {
    return kind == Bidi::kL ? Bidi::kL : kind == Bidi::kBn ? Bidi::kBn : Bidi::kR;
  };
  for (size_t i = 0; i < kinds.size();) {
    if (!IsNeutral(kinds[i]) && kinds[i] != Bidi::kBn) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < kinds.size() && (IsNeutral(kinds[end]) || kinds[end] == Bidi::kBn)) ++end;
    const Bidi before = i > 0 ? direction(kinds[i - 1]) : paragraph;
    const Bidi after = end < kinds.size() ? direction(kinds[end]) : paragraph;
    std::fill(kinds.begin() + i, kinds.begin() + end, before == after ? before : paragraph);
    i = end;
  }
}

}  // namespace

TextDirection Str_DirectionOf(char32_t c) {
  switch (ClassOf(c)) {
    case Bidi::kL:
      return TextDirection::kLeftToRight;
    case Bidi::kR:
    case Bidi::kAl:
      return TextDirection::kRightToLeft;
    case Bidi::kEn:
    case Bidi::kAn:
      return TextDirection::kNumber;
    default:
      return TextDirection::kNeutral;
  }
}

bool Str_IsNumberSign(char32_t c) { return ClassOf(c) == Bidi::kEt; }

char32_t Str_MirroredOf(char32_t c) { return Mirror(c); }

std::optional<bool> Str_IsRightToLeft(WStringView paragraph) {
  for (size_t i = 0; i < paragraph.size();) {
    const Bidi kind = ClassOf(Str_NextCodePoint(paragraph, &i));
    if (kind == Bidi::kL) return false;
    if (IsStrongRightToLeft(kind)) return true;
  }
  return std::nullopt;
}

bool Str_HasRightToLeft(WStringView text) {
  // Nothing before the block of Hebrew is written from the right, nor is an Arabic digit: most
  // texts need no look-up.
  constexpr WChar kFirstRightToLeft = 0x0590;
  for (size_t i = 0; i < text.size();) {
    if (text[i] < kFirstRightToLeft) {
      ++i;
      continue;
    }
    const Bidi kind = ClassOf(Str_NextCodePoint(text, &i));
    if (IsStrongRightToLeft(kind) || kind == Bidi::kAn) return true;
  }
  return false;
}

WString Str_VisualLine(WStringView line, bool right_to_left) {
  std::u32string points = ToCodePoints(Str_ShapeArabic(line));
  std::vector<Bidi> kinds(points.size());
  std::ranges::transform(points, kinds.begin(), ClassOf);
  const Bidi paragraph = right_to_left ? Bidi::kR : Bidi::kL;
  const std::vector<Bidi> original = kinds;
  ResolveWeak(kinds, paragraph);
  ResolveNeutral(kinds, paragraph);

  // I1, I2, then L1: separators, and the blanks before them and at the end, are at the
  // paragraph's level.
  const int base = right_to_left ? 1 : 0;
  std::vector<int> levels(points.size(), base);
  for (size_t i = 0; i < points.size(); ++i) {
    const Bidi kind = kinds[i];
    if (base == 0) {
      levels[i] = kind == Bidi::kR ? 1 : kind == Bidi::kAn || kind == Bidi::kEn ? 2 : 0;
    } else {
      levels[i] = kind == Bidi::kL || kind == Bidi::kAn || kind == Bidi::kEn ? 2 : 1;
    }
  }
  bool trailing = true;
  for (size_t i = points.size(); i-- > 0;) {
    const Bidi kind = original[i];
    if (kind == Bidi::kS || kind == Bidi::kB) trailing = true;
    if (trailing &&
        (kind == Bidi::kS || kind == Bidi::kB || kind == Bidi::kWs || kind == Bidi::kBn)) {
      levels[i] = base;
    } else {
      trailing = false;
    }
  }

  // L4, then L2: from the highest level down to the lowest odd one, each run at that level or
  // above is reversed.
  for (size_t i = 0; i < points.size(); ++i) {
    if (levels[i] % 2) points[i] = Mirror(points[i]);
  }
  const int highest = levels.empty() ? 0 : *std::ranges::max_element(levels);
  for (int level = highest; level >= 1; --level) {
    for (size_t i = 0; i < points.size();) {
      if (levels[i] < level) {
        ++i;
        continue;
      }
      size_t end = i;
      while (end < points.size() && levels[end] >= level) ++end;
      std::reverse(points.begin() + i, points.begin() + end);
      std::reverse(levels.begin() + i, levels.begin() + end);
      i = end;
    }
  }
  return FromCodePoints(points);
}
