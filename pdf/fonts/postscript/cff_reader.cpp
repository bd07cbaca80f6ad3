#include "pdf/fonts/postscript/cff_reader.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "pdf/fonts/codes/glyph_names.h"

namespace {

constexpr uint32_t kIsoAdobeCharset = 0;
constexpr uint32_t kLastPredefinedCharset = 2;
constexpr uint32_t kLastPredefinedEncoding = 1;
constexpr uint8_t kHasSupplement = 0x80;
constexpr size_t kMaxFontDictionaries = 256;
constexpr size_t kMatrixSize = 6;

// Empty when it is damaged.
std::vector<ByteSpan> ReadIndex(CByteReader& reader) {
  const size_t count = reader.U16();
  if (count == 0) return {};
  const size_t width = reader.U8();
  if (width < 1 || width > 4) return {};
  CByteReader offsets(reader.Take((count + 1) * width));
  std::vector<ByteSpan> items;
  uint64_t start = offsets.Unsigned(width);
  while (!offsets.AtEnd()) {
    const uint64_t end = offsets.Unsigned(width);
    items.push_back(reader.Take(end - start));
    start = end;
  }
  if (!reader.Ok()) items.clear();
  return items;
}

}  // namespace

bool CCffReader::Open(ByteSpan file) {
  file_ = file;
  CByteReader reader(file);
  if (reader.U8() != kMajorVersion) return false;
  reader.Skip(1);
  reader.Seek(reader.U8());
  const auto names = ReadIndex(reader);
  const auto tops = ReadIndex(reader);
  strings_ = ReadIndex(reader);
  global_subroutines_ = ReadIndex(reader);
  if (names.empty() || tops.empty()) return false;

  const CffDictionary top = CffDictionary::Read(tops.front());
  charstrings_ = ReadIndexAt(top.Offset(CffKey::kCharStrings));
  face_.name = AsText(names.front());
  face_.glyph_names.resize(charstrings_.size());
  context_of_glyph_.resize(charstrings_.size());
  ReadFace(top);
  if (top.entries.contains(CffKey::kRos)) {
    ReadFontDictionaries(top);
  } else {
    ReadPrivate(top);
    ReadCharset(top.Offset(CffKey::kCharset));
    ReadEncoding(top.Offset(CffKey::kEncoding));
  }
  return !charstrings_.empty() && !contexts_.empty();
}

bool CCffReader::Interpret(uint16_t glyph, GlyphOutline* outline) const {
  const size_t context = context_of_glyph_[glyph];
  return context < contexts_.size() &&
         Font_InterpretType2(charstrings_[glyph], contexts_[context], global_subroutines_, outline);
}

std::vector<ByteSpan> CCffReader::ReadIndexAt(uint64_t offset) const {
  CByteReader reader(file_);
  return offset != 0 && reader.Seek(offset) ? ReadIndex(reader) : std::vector<ByteSpan>();
}

std::string CCffReader::GetString(uint32_t id) const {
  constexpr size_t kMaxLength = 255;
  const auto standard = CffStandardStrings();
  if (id < standard.size()) return std::string(standard[id]);
  id -= standard.size();
  return id < strings_.size() ? std::string(AsText(strings_[id]).substr(0, kMaxLength)) : "";
}

void CCffReader::ReadFace(const CffDictionary& top) {
  if (const uint32_t id = top.Offset(CffKey::kFamilyName)) face_.family = GetString(id);
  if (const uint32_t id = top.Offset(CffKey::kWeight)) face_.weight = GetString(id);
  const auto take = [&](CffKey key, std::vector<double>* values) {
    if (top.Get(key).size() == values->size()) std::ranges::copy(top.Get(key), values->begin());
  };
  take(CffKey::kFontMatrix, &face_.matrix);
  take(CffKey::kFontBBox, &face_.box);
  face_.italic_angle = top.Number(CffKey::kItalicAngle);
  face_.underline_position = top.Number(CffKey::kUnderlinePosition);
  face_.underline_thickness = top.Number(CffKey::kUnderlineThickness);
  face_.fixed_pitch = top.Number(CffKey::kIsFixedPitch) != 0;
}

void CCffReader::ReadPrivate(const CffDictionary& font) {
  const uint64_t offset = font.Offset(CffKey::kPrivate, 1);
  CffDictionary hints =
      CffDictionary::Read(CByteReader(file_).Slice(offset, font.Offset(CffKey::kPrivate)).Data());
  Type2Context& context = contexts_.emplace_back();
  context.default_width = hints.Number(CffKey::kDefaultWidthX);
  context.nominal_width = hints.Number(CffKey::kNominalWidthX);
  if (const uint32_t subroutines = hints.Offset(CffKey::kSubrs)) {
    context.subroutines = ReadIndexAt(offset + subroutines);
  }
  for (const CffKey key : {CffKey::kSubrs, CffKey::kDefaultWidthX, CffKey::kNominalWidthX}) {
    hints.entries.erase(key);
  }
  // A subset has one Private dictionary, and the zones of one group would harm the others.
  face_.hints = contexts_.size() == 1 ? std::move(hints) : CffDictionary();
}

void CCffReader::ReadFontDictionaries(const CffDictionary& top) {
  for (const ByteSpan data : ReadIndexAt(top.Offset(CffKey::kFdArray))) {
    if (contexts_.size() == kMaxFontDictionaries) break;
    const CffDictionary font = CffDictionary::Read(data);
    // The scale is in one of the two matrices; the other is absent or the identity.
    const auto matrix = font.Get(CffKey::kFontMatrix);
    if (contexts_.empty() && matrix.size() == kMatrixSize && matrix[0] != 1) {
      face_.matrix.assign(matrix.begin(), matrix.end());
    }
    ReadPrivate(font);
  }
  ReadFdSelect(top.Offset(CffKey::kFdSelect));
}

void CCffReader::ReadFdSelect(uint32_t offset) {
  CByteReader reader(file_);
  if (offset == 0 || !reader.Seek(offset)) return;
  if (reader.U8() == 0) {
    for (uint8_t& context : context_of_glyph_) context = reader.U8();
    return;
  }
  uint16_t ranges = reader.U16();
  for (size_t glyph = reader.U16(); ranges > 0; --ranges) {
    const uint8_t context = reader.U8();
    const size_t end = std::min<size_t>(reader.U16(), context_of_glyph_.size());
    for (; glyph < end; ++glyph) context_of_glyph_[glyph] = context;
  }
}

void CCffReader::ReadCharset(uint32_t offset) {
  auto& names = face_.glyph_names;
  if (offset <= kLastPredefinedCharset) {
    for (size_t glyph = 0; offset == kIsoAdobeCharset && glyph < names.size(); ++glyph) {
      names[glyph] = GetString(glyph);
    }
    return;
  }
  CByteReader reader(file_);
  reader.Seek(offset);
  // The format is also the size of the field that counts the further glyphs of a range.
  const size_t format = std::min<size_t>(reader.U8(), 2);
  for (size_t glyph = 1; glyph < names.size() && reader.Ok();) {
    const uint32_t first = reader.U16();
    const uint64_t last = first + reader.Unsigned(format);
    for (uint32_t id = first; id <= last && glyph < names.size(); ++id) {
      names[glyph++] = GetString(id);
    }
  }
}

void CCffReader::ReadEncoding(uint32_t offset) {
  CByteReader reader(file_);
  if (offset <= kLastPredefinedEncoding || !reader.Seek(offset)) return;
  const bool has_ranges = (reader.U8() & ~kHasSupplement) != 0;
  size_t glyph = 1;
  for (int count = reader.U8(); count > 0; --count) {
    const int first = reader.U8();
    const int last = std::min(first + (has_ranges ? reader.U8() : 0), 0xFF);
    for (int code = first; code <= last && glyph < charstrings_.size(); ++code) {
      face_.own_encoding[code] = glyph++;
    }
  }
}
