#include "pdf/objects/content/operators.h"

#include <array>
#include <cstdint>

namespace {

// In the order of the codes.
constexpr std::string_view kNames[] = {
    "",   "b",  "B",  "b*", "B*", "BDC", "BI",  "BMC", "BT", "BX", "c",  "cm", "CS", "cs", "d",
    "d0", "d1", "Do", "DP", "EI", "EMC", "ET",  "EX",  "f",  "F",  "f*", "G",  "g",  "gs", "h",
    "i",  "ID", "j",  "J",  "K",  "k",   "l",   "m",   "M",  "MP", "n",  "q",  "Q",  "re", "RG",
    "rg", "ri", "s",  "S",  "SC", "sc",  "SCN", "scn", "sh", "T*", "Tc", "Td", "TD", "Tf", "Tj",
    "TJ", "TL", "Tm", "Tr", "Ts", "Tw",  "Tz",  "v",   "w",  "W",  "W*", "y",  "'",  "\"",
};

// Gives every operator a slot of its own.
constexpr uint8_t Hash(std::string_view text) {
  const auto at = [&](size_t i) { return i < text.size() ? static_cast<uint8_t>(text[i]) : 0; };
  return static_cast<uint8_t>(at(0) ^ at(1) * 0xCE ^ at(2) << 2);
}

constexpr auto kSlots = [] {
  std::array<uint8_t, 256> slots{};
  for (uint8_t code = 1; code < std::size(kNames); ++code) slots[Hash(kNames[code])] = code;
  return slots;
}();

}  // namespace

PdfOperatorCode Pdf_LookupOperator(std::string_view text) {
  const uint8_t code = kSlots[Hash(text)];
  return static_cast<PdfOperatorCode>(kNames[code] == text ? code : 0);
}
