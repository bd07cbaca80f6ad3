#include "pdf/fonts/codes/gb18030.h"

#include <algorithm>

namespace {

struct Gb18030Run {
  uint32_t index;
  char32_t character;
};

#include "pdf/fonts/codes/tables/gb18030.inc"

constexpr uint32_t kLeadCount = 126;   // 0x81 to 0xFE
constexpr uint32_t kTrailCount = 190;  // 0x40 to 0xFE without 0x7F
constexpr uint32_t kDigitCount = 10;   // 0x30 to 0x39
// The codes of four bytes below U+10000 end at this index; those of the planes above begin at
// 0x90308130 and follow them in order.
constexpr uint32_t kFourByteBmpEnd = 39420;
constexpr uint32_t kSupplementaryStart = 189000;
constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char32_t kLastCharacter = 0x10FFFF;

bool InRange(uint32_t byte, uint32_t first, uint32_t last) { return byte >= first && byte <= last; }

char32_t TwoByteCharacter(uint32_t lead, uint32_t trail) {
  if (!InRange(lead, 0x81, 0xFE) || !InRange(trail, 0x40, 0xFE) || trail == 0x7F) return 0;
  const uint32_t column = trail - 0x40 - (trail > 0x7F ? 1 : 0);
  return kTwoByteCharacters[(lead - 0x81) * kTrailCount + column];
}

char32_t FourByteCharacter(uint32_t code) {
  const uint32_t b1 = code >> 24;
  const uint32_t b2 = code >> 16 & 0xFF;
  const uint32_t b3 = code >> 8 & 0xFF;
  const uint32_t b4 = code & 0xFF;
  if (!InRange(b1, 0x81, 0xFE) || !InRange(b2, 0x30, 0x39) || !InRange(b3, 0x81, 0xFE) ||
      !InRange(b4, 0x30, 0x39)) {
    return 0;
  }
  const uint32_t index =
      (((b1 - 0x81) * kDigitCount + (b2 - 0x30)) * kLeadCount + (b3 - 0x81)) * kDigitCount +
      (b4 - 0x30);
  if (index >= kSupplementaryStart) {
    const char32_t character = kFirstSupplementary + (index - kSupplementaryStart);
    return character <= kLastCharacter ? character : 0;
  }
  if (index >= kFourByteBmpEnd) return 0;
  const auto after = std::ranges::upper_bound(kFourByteRuns, index, {}, &Gb18030Run::index);
  const Gb18030Run& run = *(after - 1);
  return run.character + (index - run.index);
}

}  // namespace

char32_t Font_Gb18030Character(uint32_t code) {
  if (code <= 0x7F) return code;
  if (code <= 0xFF) return 0;
  if (code <= 0xFFFF) return TwoByteCharacter(code >> 8, code & 0xFF);
  if (code <= 0xFFFFFF) return 0;
  return FourByteCharacter(code);
}
