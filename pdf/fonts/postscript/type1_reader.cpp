#include "pdf/fonts/postscript/type1_reader.h"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <utility>

#include "base/byte_reader.h"
#include "base/filters/ascii.h"
#include "base/text/string_util.h"
#include "pdf/fonts/postscript/type1_interpreter.h"

namespace {

constexpr uint8_t kSegmentMark = 0x80;
constexpr uint8_t kEndSegment = 3;
constexpr uint16_t kEexecKey = 55665;
constexpr uint16_t kCharstringKey = 4330;
constexpr int kLeadBytes = 4;
constexpr size_t kMaxGlyphs = 0xFFFF;
constexpr size_t kMaxHintValues = 14;
constexpr std::string_view kSpace = " \t\r\n";
constexpr std::string_view kTokenEnd = " \t\r\n/[]{}()";

struct HintEntry {
  std::string_view name;
  CffKey key;
};

constexpr HintEntry kHintEntries[] = {
    {"/BlueValues", CffKey::kBlueValues},
    {"/OtherBlues", CffKey::kOtherBlues},
    {"/FamilyBlues", CffKey::kFamilyBlues},
    {"/FamilyOtherBlues", CffKey::kFamilyOtherBlues},
    {"/BlueScale", CffKey::kBlueScale},
    {"/BlueShift", CffKey::kBlueShift},
    {"/BlueFuzz", CffKey::kBlueFuzz},
    {"/StdHW", CffKey::kStdHW},
    {"/StdVW", CffKey::kStdVW},
    {"/StemSnapH", CffKey::kStemSnapH},
    {"/StemSnapV", CffKey::kStemSnapV},
};

Bytes JoinSegments(ByteSpan file) {
  CByteReader reader(file, ByteOrder::kLittle);
  if (reader.Peek() != kSegmentMark) return ToBytes(file);
  Bytes joined;
  while (reader.U8() == kSegmentMark && reader.U8() != kEndSegment) {
    AppendBytes(&joined, reader.Take(reader.U32()));
  }
  return joined;
}

// A negative count of lead bytes means that the data is not encrypted.
Bytes Decrypt(ByteSpan cipher, uint16_t key, int lead_bytes) {
  if (lead_bytes < 0) return ToBytes(cipher);
  Bytes plain;
  for (const uint8_t byte : cipher) {
    plain.push_back(byte ^ key >> 8);
    key = static_cast<uint16_t>((byte + key) * 52845u + 22719u);
  }
  plain.erase(plain.begin(), plain.begin() + std::min<ptrdiff_t>(lead_bytes, std::ssize(plain)));
  return plain;
}

Bytes DecryptPrivatePart(std::string_view text) {
  text.remove_prefix(std::min(text.size(), text.find_first_not_of(kSpace)));
  const bool is_hex =
      std::ranges::all_of(text.substr(0, kLeadBytes), [](char c) { return Str_HexValue(c) >= 0; });
  if (!is_hex) return Decrypt(AsBytes(text), kEexecKey, kLeadBytes);
  // The digits are followed by plain text, at which the filter may stop.
  Bytes binary;
  Flt_AsciiHexDecode(AsBytes(text), &binary);
  return Decrypt(binary, kEexecKey, kLeadBytes);
}

// A word, a name with its slash, or one bracket; empty at the end.
std::string_view TakeToken(std::string_view* text) {
  text->remove_prefix(std::min(text->size(), text->find_first_not_of(kSpace)));
  const bool is_bracket = text->substr(0, 1).find_first_of("[]{}()") == 0;
  const std::string_view token =
      text->substr(0, is_bracket ? 1 : text->find_first_of(kTokenEnd, 1));
  text->remove_prefix(token.size());
  return token;
}

std::optional<double> ToNumber(std::string_view token) {
  double value = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  if (error != std::errc() || end != token.data() + token.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// What follows the key; empty when it is absent.
std::string_view ValueOf(std::string_view text, std::string_view key) {
  while (!text.empty() && TakeToken(&text) != key) {
  }
  return text;
}

// One number, or those of an array.
std::vector<double> NumbersOf(std::string_view text, std::string_view key) {
  text = ValueOf(text, key);
  std::string_view token = TakeToken(&text);
  if (token == "[" || token == "{") token = TakeToken(&text);
  std::vector<double> numbers;
  for (; const auto number = ToNumber(token); token = TakeToken(&text)) numbers.push_back(*number);
  return numbers;
}

double NumberOf(std::string_view text, std::string_view key, double absent = 0) {
  const auto numbers = NumbersOf(text, key);
  return numbers.empty() ? absent : numbers.front();
}

std::string StringOf(std::string_view text, std::string_view key) {
  text = ValueOf(text, key);
  return std::string(TakeToken(&text) == "(" ? text.substr(0, text.find(')')) : "");
}

}  // namespace

bool CType1Reader::Open(ByteSpan file) {
  const Bytes joined = JoinSegments(file);
  const std::string_view text = AsText(joined);
  const std::string_view cipher = ValueOf(text, "eexec");
  if (!text.starts_with("%!") || cipher.empty()) return false;
  const std::string_view clear = text.substr(0, text.size() - cipher.size());
  const Bytes private_part = DecryptPrivatePart(cipher);

  ReadFace(clear);
  ReadHints(AsText(private_part).substr(0, AsText(private_part).find("/Subrs")));
  AddGlyph(".notdef", {});
  ReadCharstrings(AsText(private_part));
  ReadEncoding(ValueOf(clear, "/Encoding"));
  return charstrings_.size() > 1;
}

bool CType1Reader::Interpret(uint16_t glyph, GlyphOutline* outline) const {
  return Font_InterpretType1(charstrings_[glyph], subroutines_, outline);
}

void CType1Reader::ReadFace(std::string_view text) {
  std::string_view name = ValueOf(text, "/FontName");
  if (const auto token = TakeToken(&name); token.starts_with('/')) face_.name = token.substr(1);
  face_.family = StringOf(text, "/FamilyName");
  face_.weight = StringOf(text, "/Weight");
  const auto take = [&](std::string_view key, std::vector<double>* values) {
    if (auto read = NumbersOf(text, key); read.size() == values->size()) *values = std::move(read);
  };
  take("/FontMatrix", &face_.matrix);
  take("/FontBBox", &face_.box);
  face_.italic_angle = NumberOf(text, "/ItalicAngle");
  face_.underline_position = NumberOf(text, "/UnderlinePosition");
  face_.underline_thickness = NumberOf(text, "/UnderlineThickness");
  std::string_view pitch = ValueOf(text, "/isFixedPitch");
  face_.fixed_pitch = TakeToken(&pitch) == "true";
}

// Entries read "dup 65 /A put".
void CType1Reader::ReadEncoding(std::string_view text) {
  for (std::string_view token; !text.empty() && token != "def";) {
    token = TakeToken(&text);
    if (token != "dup") continue;
    const auto code = ToNumber(TakeToken(&text));
    const std::string_view name = TakeToken(&text);
    if (!code || !name.starts_with('/')) continue;
    const auto glyph = glyph_of_name_.find(name.substr(1));
    if (glyph != glyph_of_name_.end())
      face_.own_encoding[ClampCast<uint8_t>(*code)] = glyph->second;
  }
}

void CType1Reader::ReadHints(std::string_view text) {
  for (const HintEntry& entry : kHintEntries) {
    std::vector<double> values = NumbersOf(text, entry.name);
    if (values.empty() || values.size() > kMaxHintValues) continue;
    // CFF stores each value of an array as its distance from the one before.
    std::adjacent_difference(values.begin(), values.end(), values.begin());
    face_.hints.entries[entry.key] = std::move(values);
  }
}

// Entries read "/name length RD bytes" or, for a subroutine, "number length RD bytes".
void CType1Reader::ReadCharstrings(std::string_view text) {
  const int lead_bytes = ClampCast<int8_t>(NumberOf(text, "/lenIV", kLeadBytes));
  std::string_view label;
  std::string_view previous;
  while (!text.empty()) {
    const std::string_view token = TakeToken(&text);
    const auto length = token == "RD" || token == "-|" ? ToNumber(previous) : std::nullopt;
    if (length && *length >= 0 && *length < static_cast<double>(text.size())) {
      const std::string_view cipher = text.substr(1, static_cast<size_t>(*length));
      text.remove_prefix(cipher.size() + 1);
      Bytes code = Decrypt(AsBytes(cipher), kCharstringKey, lead_bytes);
      if (label.starts_with('/')) {
        AddGlyph(label.substr(1), std::move(code));
      } else if (const auto number = ToNumber(label)) {
        subroutines_.emplace(ClampCast<int>(*number), std::move(code));
      }
    }
    label = std::exchange(previous, token);
  }
}

void CType1Reader::AddGlyph(std::string_view name, Bytes code) {
  if (charstrings_.size() == kMaxGlyphs) return;
  const auto [entry, is_new] = glyph_of_name_.emplace(name, charstrings_.size());
  if (is_new) {
    face_.glyph_names.emplace_back(name);
    charstrings_.emplace_back();
  }
  if (charstrings_[entry->second].empty()) charstrings_[entry->second] = std::move(code);
}
