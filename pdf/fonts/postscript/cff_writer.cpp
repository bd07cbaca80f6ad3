#include "pdf/fonts/postscript/cff_writer.h"

#include <algorithm>
#include <bit>

#include "base/byte_writer.h"
#include "pdf/fonts/codes/glyph_names.h"

namespace {

constexpr uint8_t kHeader[] = {1, 0, 4, 4};
constexpr uint8_t kListFormat = 0;
constexpr uint8_t kFdSelectRanges = 3;

Bytes MakeIndex(const std::vector<Bytes>& items) {
  Bytes index;
  CByteWriter writer(&index);
  writer.U16(items.size());
  if (items.empty()) return index;
  size_t offset = 1;
  for (const Bytes& item : items) offset += item.size();
  const size_t width = DivideRoundingUp<size_t>(std::bit_width(offset), 8);
  writer.U8(width);
  writer.Unsigned(offset = 1, width);
  for (const Bytes& item : items) writer.Unsigned(offset += item.size(), width);
  for (const Bytes& item : items) writer.Append(item);
  return index;
}

class CCffWriter {
 public:
  CCffWriter(const PostScriptFace& face, std::span<const CffGlyph> glyphs, bool cid_keyed)
      : face_(face), glyphs_(glyphs), cid_keyed_(cid_keyed) {}

  Bytes Write() {
    top_.entries[CffKey::kFontBBox] = face_.box;
    if (face_.matrix != PostScriptFace().matrix) top_.entries[CffKey::kFontMatrix] = face_.matrix;
    if (cid_keyed_) {
      const std::vector<uint16_t> ids = {StringId("Adobe"), StringId("Identity"), 0};
      top_.entries[CffKey::kRos].assign(ids.begin(), ids.end());
      top_.entries[CffKey::kCidCount] = {glyphs_.back().code + 1.0};
    }
    std::vector<Bytes> charstrings;
    for (const CffGlyph& glyph : glyphs_) charstrings.push_back(glyph.charstring);
    sections_[CffKey::kCharStrings] = MakeIndex(charstrings);
    sections_[CffKey::kCharset] = MakeCharset();
    sections_[cid_keyed_ ? CffKey::kFdSelect : CffKey::kEncoding] =
        cid_keyed_ ? MakeFdSelect() : MakeEncoding();

    // The size of the front does not depend on the offsets in it, only on which there are.
    PlaceSections(0);
    const Bytes body = PlaceSections(MakeFront().size());
    Bytes file = MakeFront();
    AppendBytes(&file, body);
    return file;
  }

 private:
  uint16_t StringId(std::string_view text) {
    const auto standard = CffStandardStrings();
    const auto found = std::ranges::find(standard, text);
    if (found != standard.end()) return found - standard.begin();
    strings_.push_back(ToBytes(AsBytes(text)));
    return standard.size() + strings_.size() - 1;
  }

  Bytes MakeCharset() {
    Bytes charset = {kListFormat};
    for (const CffGlyph& glyph : glyphs_.subspan(1)) {
      CByteWriter(&charset).U16(cid_keyed_ ? glyph.code : StringId(glyph.name));
    }
    return charset;
  }

  Bytes MakeEncoding() const {
    Bytes encoding = {kListFormat, static_cast<uint8_t>(glyphs_.size() - 1)};
    for (const CffGlyph& glyph : glyphs_.subspan(1)) encoding.push_back(glyph.code);
    return encoding;
  }

  // One range, which gives all glyphs the only font dictionary.
  Bytes MakeFdSelect() const {
    Bytes select = {kFdSelectRanges, 0, 1, 0, 0, 0};
    CByteWriter(&select).U16(glyphs_.size());
    return select;
  }

  Bytes PlaceSections(size_t start) {
    Bytes body;
    const auto place = [&](const Bytes& section) {
      AppendBytes(&body, section);
      return static_cast<double>(start + body.size() - section.size());
    };
    for (const auto& [key, section] : sections_) top_.entries[key] = {place(section)};

    CffDictionary hints = face_.hints;
    hints.entries[CffKey::kNominalWidthX] = {0};
    const Bytes private_data = hints.Write();
    CffDictionary font;
    (cid_keyed_ ? font : top_).entries[CffKey::kPrivate] = {
        static_cast<double>(private_data.size()), place(private_data)};
    if (cid_keyed_) top_.entries[CffKey::kFdArray] = {place(MakeIndex({font.Write()}))};
    return body;
  }

  Bytes MakeFront() const {
    Bytes front = ToBytes(kHeader);
    AppendBytes(&front, MakeIndex({ToBytes(AsBytes(face_.name.empty() ? "Font" : face_.name))}));
    AppendBytes(&front, MakeIndex({top_.Write()}));
    AppendBytes(&front, MakeIndex(strings_));
    AppendBytes(&front, MakeIndex({}));  // no global subroutines
    return front;
  }

  const PostScriptFace& face_;
  std::span<const CffGlyph> glyphs_;
  bool cid_keyed_;
  CffDictionary top_;
  std::vector<Bytes> strings_;
  std::map<CffKey, Bytes> sections_;
};

}  // namespace

Bytes Font_WriteCff(const PostScriptFace& face, std::span<const CffGlyph> glyphs, bool cid_keyed) {
  return CCffWriter(face, glyphs, cid_keyed).Write();
}
