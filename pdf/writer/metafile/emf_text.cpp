#include "pdf/writer/metafile/emf_text.h"

#include <cmath>
#include <numeric>

#include "base/text/unicode.h"

namespace {

constexpr size_t kScalingSize = 12;  // the graphics mode and two scales
constexpr uint8_t kSymbolCharacterSet = 2;
constexpr uint32_t kShiftJis = 932;
constexpr double kReachInAdvances = 3;

uint32_t CodePageOf(uint8_t character_set) {
  constexpr std::pair<uint8_t, uint32_t> kCodePages[] = {
      {0, 1252},   {128, 932},  {129, 949},  {130, 1361}, {134, 936},
      {136, 950},  {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255},
      {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},  {238, 1250}};
  for (const auto& [set, code_page] : kCodePages) {
    if (set == character_set) return code_page;
  }
  return kCodePageAnsi;
}

bool IsLeadByte(uint8_t byte, uint32_t code_page) {
  if (code_page == kShiftJis) return (byte > 0x80 && byte < 0xA0) || byte >= 0xE0;
  return byte > 0x80 &&
         (code_page == 936 || code_page == 949 || code_page == 950 || code_page == 1361);
}

// The advances are one a byte, and become one a character.
void WidenBytes(ByteSpan bytes, uint8_t character_set, EmfText* text) {
  if (character_set == kSymbolCharacterSet) {
    text->characters = Str_FromLatin1(AsText(bytes));
    return;
  }
  const uint32_t code_page = CodePageOf(character_set);
  std::vector<double> advances;
  for (size_t i = 0; i < bytes.size();) {
    const size_t length = IsLeadByte(bytes[i], code_page) && i + 1 < bytes.size() ? 2 : 1;
    const WString wide = Str_AnsiToWide(AsText(bytes.subspan(i, length)), code_page);
    text->characters += wide.empty() ? kReplacementCharacter : wide.front();
    if (!text->advances.empty()) {
      advances.push_back(text->advances[i] + (length == 2 ? text->advances[i + 1] : 0));
    }
    i += length;
  }
  text->advances = std::move(advances);
}

std::optional<EmfText> ReadExtText(CByteReader fields, bool wide, uint8_t character_set) {
  fields.Skip(kEmfBoundsSize + kScalingSize);
  EmfText text{.reference = Emf_ReadPoint(fields)};
  const uint64_t count = fields.U32();
  const uint32_t string_offset = fields.U32();
  text.options = fields.U32();
  text.rect = Emf_ReadRect(fields);
  const uint32_t advances_offset = fields.U32();
  wide |= (text.options & kEmfTextGlyphIndices) != 0;
  const bool paired = text.options & kEmfTextVerticalAdvances;
  const CByteReader string = fields.Slice(string_offset, count * (wide ? 2 : 1));
  CByteReader advances =
      fields.Slice(advances_offset, advances_offset ? count * (paired ? 8 : 4) : 0);
  if (!fields.Ok() || !string.Ok() || !advances.Ok()) return std::nullopt;

  while (!advances.AtEnd())
    text.advances.push_back(paired ? Emf_ReadPoint(advances).x : advances.I32());
  if (wide) {
    text.characters = Str_FromUtf16Bytes(string.Data(), ByteOrder::kLittle);
  } else {
    WidenBytes(string.Data(), character_set, &text);
  }
  const double length = std::accumulate(text.advances.begin(), text.advances.end(), 0.0);
  text.end = text.reference.x + length;
  if (count != 0) text.reach = kReachInAdvances * length / static_cast<double>(count);
  return text;
}

std::optional<EmfText> ReadSmallText(CByteReader fields) {
  EmfText text{.reference = Emf_ReadPoint(fields)};
  const uint64_t count = fields.U32();
  text.options = fields.U32();
  fields.Skip(kScalingSize);
  if (!(text.options & kEmfTextNoRect)) text.rect = Emf_ReadRect(fields);
  text.characters = text.options & kEmfTextSmallChars
                        ? Str_FromLatin1(AsText(fields.Take(count)))
                        : Str_FromUtf16Bytes(fields.Take(2 * count), ByteOrder::kLittle);
  return fields.Ok() ? std::optional(std::move(text)) : std::nullopt;
}

}  // namespace

bool EmfText::Append(const EmfText& next) {
  if (options & (kEmfTextOpaque | kEmfTextClipped) || next.options != options || advances.empty() ||
      next.advances.empty() || next.reference.y != reference.y || next.reference.x < reference.x ||
      std::abs(next.reference.x - end) > reach) {
    return false;
  }
  advances.back() += next.reference.x - end;
  advances.insert(advances.end(), next.advances.begin(), next.advances.end());
  characters += next.characters;
  end = next.end;
  return true;
}

std::optional<EmfText> Emf_ReadText(const EmfRecord& record, uint8_t character_set) {
  if (record.type == EmfType::kSmallTextOut) return ReadSmallText(record.Fields());
  if (record.type != EmfType::kExtTextOutA && record.type != EmfType::kExtTextOutW)
    return std::nullopt;
  return ReadExtText(record.Fields(), record.type == EmfType::kExtTextOutW, character_set);
}
