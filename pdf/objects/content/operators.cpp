#include "pdf/objects/content/operators.h"

#include <array>

namespace {

// By PdfOperatorCode.
constexpr std::string_view kNames[] = {
    "",   "b",  "B",  "b*", "B*", "BDC", "BI",  "BMC", "BT", "BX", "c",  "cm", "CS", "cs", "d",
    "d0", "d1", "Do", "DP", "EI", "EMC", "ET",  "EX",  "f",  "F",  "f*", "G",  "g",  "gs", "h",
    "i",  "ID", "j",  "J",  "K",  "k",   "l",   "m",   "M",  "MP", "n",  "q",  "Q",  "re", "RG",
    "rg", "ri", "s",  "S",  "SC", "sc",  "SCN", "scn", "sh", "T*", "Tc", "Td", "TD", "Tf", "Tj",
    "TJ", "TL", "Tm", "Tr", "Ts", "Tw",  "Tz",  "v",   "w",  "W",  "W*", "y",  "'",  "\""};

constexpr size_t kMaxLength = 3;

constexpr uint8_t Hash(std::string_view text) {
  unsigned hash = static_cast<uint8_t>(text[0]);
  if (text.size() > 1) hash ^= static_cast<uint8_t>(text[1]) * 0xCEu;
  if (text.size() > 2) hash ^= static_cast<uint8_t>(text[2]) << 2;
  return static_cast<uint8_t>(hash);
}

constexpr auto kSlots = [] {
  std::array<uint8_t, 256> slots{};
  for (uint8_t code = 1; code < std::size(kNames); ++code) slots[Hash(kNames[code])] = code;
  return slots;
}();

constexpr bool HashIsPerfect() {
  for (uint8_t code = 1; code < std::size(kNames); ++code) {
    if (kSlots[Hash(kNames[code])] != code) return false;
  }
  return true;
}
static_assert(HashIsPerfect());

}  // namespace

PdfOperatorCode Pdf_LookupOperator(std::string_view text) {
  if (text.empty() || text.size() > kMaxLength) return PdfOperatorCode::kNone;
  const uint8_t code = kSlots[Hash(text)];
  return kNames[code] == text ? static_cast<PdfOperatorCode>(code) : PdfOperatorCode::kNone;
}
