#include "pdf/fonts/postscript/cff_dictionary.h"

#include <charconv>

#include "pdf/fonts/postscript/charstring_codes.h"

namespace {

constexpr uint8_t kLastOperator = 21;
constexpr uint8_t kLongInteger = 29;
constexpr uint8_t kReal = 30;

// What the half bytes of a real stand for; "E" is a negative exponent.
constexpr std::string_view kNibbles = "0123456789.eE?-";
constexpr uint8_t kEndNibble = 15;

double ReadReal(CByteReader& reader) {
  std::string text;
  for (bool ended = false; !ended && !reader.AtEnd();) {
    const uint8_t byte = reader.U8();
    for (const int nibble : {byte >> 4, byte & 15}) {
      ended = ended || nibble == kEndNibble;
      if (ended) break;
      text += kNibbles[nibble];
      if (text.back() == 'E') text += '-';
    }
  }
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

void WriteReal(CByteWriter& writer, double value) {
  char buffer[32];
  const char* end =
      std::to_chars(buffer, std::end(buffer), value, std::chars_format::general, 9).ptr;
  Bytes nibbles;
  for (const char* c = buffer; c != end; ++c) {
    // An exponent always has a sign.
    const bool is_exponent = *c == 'e';
    nibbles.push_back(kNibbles.find(is_exponent && c[1] == '-' ? 'E' : *c) & 15);
    c += is_exponent;
  }
  nibbles.resize(RoundUpTo(nibbles.size() + 1, 2), kEndNibble);
  writer.U8(kReal);
  for (size_t i = 0; i < nibbles.size(); i += 2) writer.U8(nibbles[i] << 4 | nibbles[i + 1]);
}

bool HoldsOffsets(CffKey key) {
  return (key >= CffKey::kCharset && key <= CffKey::kSubrs) || key == CffKey::kFdArray ||
         key == CffKey::kFdSelect;
}

void WriteEntry(CByteWriter& writer, CffKey key, std::span<const double> operands) {
  for (const double value : operands) {
    if (!HoldsOffsets(key) && value == ClampCast<int16_t>(value)) {
      charstring::WriteInteger(writer, static_cast<int16_t>(value));
    } else if (value == ClampCast<int32_t>(value)) {
      writer.U8(kLongInteger);
      writer.U32(static_cast<int32_t>(value));
    } else {
      WriteReal(writer, value);
    }
  }
  charstring::WriteOperator(writer, key);
}

}  // namespace

CffDictionary CffDictionary::Read(ByteSpan data) {
  CffDictionary dictionary;
  std::vector<double> operands;
  for (CByteReader reader(data); !reader.AtEnd();) {
    const uint8_t first = reader.U8();
    if (first <= kLastOperator) {
      dictionary.entries[static_cast<CffKey>(charstring::ReadOperator(first, reader))] = operands;
      operands.clear();
    } else if (first == kReal) {
      operands.push_back(ReadReal(reader));
    } else {
      operands.push_back(first == kLongInteger ? reader.I32()
                                               : charstring::ReadInteger(first, reader));
    }
  }
  return dictionary;
}

Bytes CffDictionary::Write() const {
  Bytes data;
  CByteWriter writer(&data);
  // A CID-keyed font is recognised by its first entry.
  if (entries.contains(CffKey::kRos)) WriteEntry(writer, CffKey::kRos, Get(CffKey::kRos));
  for (const auto& [key, operands] : entries) {
    if (key != CffKey::kRos) WriteEntry(writer, key, operands);
  }
  return data;
}

std::span<const double> CffDictionary::Get(CffKey key) const {
  const auto found = entries.find(key);
  return found == entries.end() ? std::span<const double>() : found->second;
}

double CffDictionary::Number(CffKey key, size_t index) const {
  const auto operands = Get(key);
  return index < operands.size() ? operands[index] : 0;
}

uint32_t CffDictionary::Offset(CffKey key, size_t index) const {
  return ClampCast<uint32_t>(Number(key, index));
}
