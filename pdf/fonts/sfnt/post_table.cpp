#include "pdf/fonts/sfnt/post_table.h"

#include "base/byte_reader.h"
#include "pdf/fonts/codes/glyph_names.h"
#include "pdf/fonts/font_errors.h"

namespace {

constexpr size_t kHeaderSize = 32;

enum class Version : uint32_t {
  kStandardOrder = 0x00010000,
  kOwnNames = 0x00020000,
  kReordered = 0x00025000,
  kNoNames = 0x00030000,
};

void ReadIndexedNames(CByteReader& reader, Version version, std::vector<std::string_view>* names) {
  const bool reordered = version == Version::kReordered;
  const size_t count = reader.U16();
  CByteReader indices(reader.Take(reordered ? count : 2 * count));
  const auto standard = Font_MacintoshGlyphNames();
  std::vector<std::string_view> known(standard.begin(), standard.end());
  for (CByteReader strings(reader.Rest()); !strings.AtEnd();) {
    known.push_back(AsText(strings.Take(strings.U8())));
  }
  for (size_t glyph = 0; !indices.AtEnd(); ++glyph) {
    const size_t index = reordered ? glyph + indices.I8() : indices.U16();
    names->push_back(index < known.size() ? known[index] : std::string_view());
  }
}

}  // namespace

ErrCode Font_ReadPostNames(ByteSpan table, std::vector<std::string_view>* names) {
  names->clear();
  CByteReader reader(table);
  const auto version = static_cast<Version>(reader.U32());
  reader.Seek(kHeaderSize);
  if (version == Version::kStandardOrder) {
    names->assign(Font_MacintoshGlyphNames().begin(), Font_MacintoshGlyphNames().end());
  } else if (version == Version::kOwnNames || version == Version::kReordered) {
    ReadIndexedNames(reader, version, names);
  } else if (version != Version::kNoNames) {
    return kErrFontTable;
  }
  return reader.Ok() ? kOk : kErrFontTable;
}
