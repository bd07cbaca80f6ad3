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

// From the Unicode Character Database, for the characters that texts of the scripts written from
// right to left and their numbers and punctuation hold; what is not listed is left to right.
constexpr std::array kBidiRanges = {
    BidiRange{0x0000, 0x0008, Bidi::kBn},  BidiRange{0x0009, 0x0009, Bidi::kS},
    BidiRange{0x000A, 0x000A, Bidi::kB},   BidiRange{0x000B, 0x000B, Bidi::kS},
    BidiRange{0x000C, 0x000C, Bidi::kWs},  BidiRange{0x000D, 0x000D, Bidi::kB},
    BidiRange{0x000E, 0x001B, Bidi::kBn},  BidiRange{0x001C, 0x001E, Bidi::kB},
    BidiRange{0x001F, 0x001F, Bidi::kS},   BidiRange{0x0020, 0x0020, Bidi::kWs},
    BidiRange{0x0021, 0x0022, Bidi::kOn},  BidiRange{0x0023, 0x0025, Bidi::kEt},
    BidiRange{0x0026, 0x002A, Bidi::kOn},  BidiRange{0x002B, 0x002B, Bidi::kEs},
    BidiRange{0x002C, 0x002C, Bidi::kCs},  BidiRange{0x002D, 0x002D, Bidi::kEs},
    BidiRange{0x002E, 0x002F, Bidi::kCs},  BidiRange{0x0030, 0x0039, Bidi::kEn},
    BidiRange{0x003A, 0x003A, Bidi::kCs},  BidiRange{0x003B, 0x0040, Bidi::kOn},
    BidiRange{0x005B, 0x0060, Bidi::kOn},  BidiRange{0x007B, 0x007E, Bidi::kOn},
    BidiRange{0x007F, 0x0084, Bidi::kBn},  BidiRange{0x0085, 0x0085, Bidi::kB},
    BidiRange{0x0086, 0x009F, Bidi::kBn},  BidiRange{0x00A0, 0x00A0, Bidi::kCs},
    BidiRange{0x00A1, 0x00A1, Bidi::kOn},  BidiRange{0x00A2, 0x00A5, Bidi::kEt},
    BidiRange{0x00A6, 0x00A9, Bidi::kOn},  BidiRange{0x00AB, 0x00AC, Bidi::kOn},
    BidiRange{0x00AD, 0x00AD, Bidi::kBn},  BidiRange{0x00AE, 0x00AF, Bidi::kOn},
    BidiRange{0x00B0, 0x00B1, Bidi::kEt},  BidiRange{0x00B2, 0x00B3, Bidi::kEn},
    BidiRange{0x00B4, 0x00B4, Bidi::kOn},  BidiRange{0x00B6, 0x00B8, Bidi::kOn},
    BidiRange{0x00B9, 0x00B9, Bidi::kEn},  BidiRange{0x00BB, 0x00BF, Bidi::kOn},
    BidiRange{0x00D7, 0x00D7, Bidi::kOn},  BidiRange{0x00F7, 0x00F7, Bidi::kOn},
    BidiRange{0x0300, 0x036F, Bidi::kNsm}, BidiRange{0x0483, 0x0489, Bidi::kNsm},
    BidiRange{0x0590, 0x0590, Bidi::kR},   BidiRange{0x0591, 0x05BD, Bidi::kNsm},
    BidiRange{0x05BE, 0x05BE, Bidi::kR},   BidiRange{0x05BF, 0x05BF, Bidi::kNsm},
    BidiRange{0x05C0, 0x05C0, Bidi::kR},   BidiRange{0x05C1, 0x05C2, Bidi::kNsm},
    BidiRange{0x05C3, 0x05C3, Bidi::kR},   BidiRange{0x05C4, 0x05C5, Bidi::kNsm},
    BidiRange{0x05C6, 0x05C6, Bidi::kR},   BidiRange{0x05C7, 0x05C7, Bidi::kNsm},
    BidiRange{0x05C8, 0x05FF, Bidi::kR},   BidiRange{0x0600, 0x0605, Bidi::kAn},
    BidiRange{0x0606, 0x0607, Bidi::kOn},  BidiRange{0x0608, 0x0608, Bidi::kAl},
    BidiRange{0x0609, 0x060A, Bidi::kEt},  BidiRange{0x060B, 0x060B, Bidi::kAl},
    BidiRange{0x060C, 0x060C, Bidi::kCs},  BidiRange{0x060D, 0x060D, Bidi::kAl},
    BidiRange{0x060E, 0x060F, Bidi::kOn},  BidiRange{0x0610, 0x061A, Bidi::kNsm},
    BidiRange{0x061B, 0x064A, Bidi::kAl},  BidiRange{0x064B, 0x065F, Bidi::kNsm},
    BidiRange{0x0660, 0x0669, Bidi::kAn},  BidiRange{0x066A, 0x066A, Bidi::kEt},
    BidiRange{0x066B, 0x066C, Bidi::kAn},  BidiRange{0x066D, 0x066F, Bidi::kAl},
    BidiRange{0x0670, 0x0670, Bidi::kNsm}, BidiRange{0x0671, 0x06D5, Bidi::kAl},
    BidiRange{0x06D6, 0x06DC, Bidi::kNsm}, BidiRange{0x06DD, 0x06DD, Bidi::kAn},
    BidiRange{0x06DE, 0x06DE, Bidi::kOn},  BidiRange{0x06DF, 0x06E4, Bidi::kNsm},
    BidiRange{0x06E5, 0x06E6, Bidi::kAl},  BidiRange{0x06E7, 0x06E8, Bidi::kNsm},
    BidiRange{0x06E9, 0x06E9, Bidi::kOn},  BidiRange{0x06EA, 0x06ED, Bidi::kNsm},
    BidiRange{0x06EE, 0x06EF, Bidi::kAl},  BidiRange{0x06F0, 0x06F9, Bidi::kEn},
    BidiRange{0x06FA, 0x070D, Bidi::kAl},  BidiRange{0x070F, 0x070F, Bidi::kAl},
    BidiRange{0x0710, 0x074F, Bidi::kAl},  BidiRange{0x0750, 0x077F, Bidi::kAl},
    BidiRange{0x0780, 0x07BF, Bidi::kAl},  BidiRange{0x07C0, 0x085F, Bidi::kR},
    BidiRange{0x0860, 0x08FF, Bidi::kAl},  BidiRange{0x200B, 0x200D, Bidi::kBn},
    BidiRange{0x200F, 0x200F, Bidi::kR},   BidiRange{0x2010, 0x2027, Bidi::kOn},
    BidiRange{0x2028, 0x2028, Bidi::kWs},  BidiRange{0x2029, 0x2029, Bidi::kB},
    BidiRange{0x202F, 0x202F, Bidi::kCs},  BidiRange{0x2030, 0x2034, Bidi::kEt},
    BidiRange{0x2035, 0x2043, Bidi::kOn},  BidiRange{0x2044, 0x2044, Bidi::kCs},
    BidiRange{0x2045, 0x205E, Bidi::kOn},  BidiRange{0x205F, 0x205F, Bidi::kWs},
    BidiRange{0x2060, 0x2064, Bidi::kBn},  BidiRange{0x2070, 0x2070, Bidi::kEn},
    BidiRange{0x2074, 0x2079, Bidi::kEn},  BidiRange{0x207A, 0x207B, Bidi::kEs},
    BidiRange{0x207C, 0x207E, Bidi::kOn},  BidiRange{0x2080, 0x2089, Bidi::kEn},
    BidiRange{0x208A, 0x208B, Bidi::kEs},  BidiRange{0x208C, 0x208E, Bidi::kOn},
    BidiRange{0x20A0, 0x20CF, Bidi::kEt},  BidiRange{0x20D0, 0x20FF, Bidi::kNsm},
    BidiRange{0x2190, 0x2211, Bidi::kOn},  BidiRange{0x2212, 0x2212, Bidi::kEs},
    BidiRange{0x2213, 0x2213, Bidi::kEt},  BidiRange{0x2214, 0x22FF, Bidi::kOn},
    BidiRange{0x2500, 0x27FF, Bidi::kOn},  BidiRange{0x3000, 0x3000, Bidi::kWs},
    BidiRange{0x3001, 0x3004, Bidi::kOn},  BidiRange{0x3008, 0x3020, Bidi::kOn},
    BidiRange{0xFB1D, 0xFB1D, Bidi::kR},   BidiRange{0xFB1E, 0xFB1E, Bidi::kNsm},
    BidiRange{0xFB1F, 0xFB28, Bidi::kR},   BidiRange{0xFB29, 0xFB29, Bidi::kEs},
    BidiRange{0xFB2A, 0xFB4F, Bidi::kR},   BidiRange{0xFB50, 0xFDFF, Bidi::kAl},
    BidiRange{0xFE00, 0xFE0F, Bidi::kNsm}, BidiRange{0xFE20, 0xFE2F, Bidi::kNsm},
    BidiRange{0xFE50, 0xFE50, Bidi::kCs},  BidiRange{0xFE52, 0xFE52, Bidi::kCs},
    BidiRange{0xFE55, 0xFE55, Bidi::kCs},  BidiRange{0xFE70, 0xFEFE, Bidi::kAl},
    BidiRange{0xFEFF, 0xFEFF, Bidi::kBn},  BidiRange{0xFF03, 0xFF05, Bidi::kEt},
    BidiRange{0xFF0B, 0xFF0B, Bidi::kEs},  BidiRange{0xFF0C, 0xFF0C, Bidi::kCs},
    BidiRange{0xFF0D, 0xFF0D, Bidi::kEs},  BidiRange{0xFF0E, 0xFF0F, Bidi::kCs},
    BidiRange{0xFF10, 0xFF19, Bidi::kEn},  BidiRange{0xFF1A, 0xFF1A, Bidi::kCs},
    BidiRange{0x10800, 0x10FFF, Bidi::kR}, BidiRange{0x1E800, 0x1EFFF, Bidi::kR},
};

Bidi ClassOf(char32_t c) {
  const auto found = std::ranges::upper_bound(kBidiRanges, c, {}, &BidiRange::first);
  if (found == kBidiRanges.begin()) return Bidi::kL;
  const BidiRange& range = *std::prev(found);
  return c <= range.last ? range.kind : Bidi::kL;
}

bool IsStrongRightToLeft(Bidi kind) { return kind == Bidi::kR || kind == Bidi::kAl; }

// Spaces, separators and other neutrals, which take the direction of their neighbours.
bool IsNeutral(Bidi kind) {
  return kind == Bidi::kB || kind == Bidi::kS || kind == Bidi::kWs || kind == Bidi::kOn;
}

// Brackets and signs whose glyph a right-to-left run shows turned round.
constexpr std::pair<char32_t, char32_t> kMirrored[] = {
    {'(', ')'},       {'<', '>'},       {'[', ']'},       {'{', '}'},
    {0x00AB, 0x00BB}, {0x2039, 0x203A}, {0x2264, 0x2265}, {0x3008, 0x3009},
    {0x300A, 0x300B}, {0x300C, 0x300D}, {0x300E, 0x300F}, {0x3010, 0x3011},
};

char32_t Mirror(char32_t c) {
  for (const auto& [open, close] : kMirrored) {
    if (c == open) return close;
    if (c == close) return open;
  }
  return c;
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

std::optional<bool> Str_IsRightToLeft(WStringView paragraph) {
  for (size_t i = 0; i < paragraph.size();) {
    const Bidi kind = ClassOf(Str_NextCodePoint(paragraph, &i));
    if (kind == Bidi::kL) return false;
    if (IsStrongRightToLeft(kind)) return true;
  }
  return std::nullopt;
}

bool Str_HasRightToLeft(WStringView text) {
  for (size_t i = 0; i < text.size();) {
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
