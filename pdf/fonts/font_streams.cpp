#include "pdf/fonts/font_streams.h"

#include <algorithm>

#include "base/byte_writer.h"
#include "base/crypto/md5.h"
#include "base/text/format.h"
#include "base/text/string_util.h"
#include "base/text/unicode.h"

namespace {

constexpr size_t kMaxCMapSection = 100;
constexpr size_t kTagLetters = 6;

constexpr std::string_view kCMapStart =
    "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
    "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
    "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n";
constexpr std::string_view kCMapEnd =
    "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";

}  // namespace

ErrCode Font_WriteToUnicodeCMap(CFontOutput& output, FontForm form, const FontCodes& codes,
                                int* object_number) {
  const bool wide = form == FontForm::kTwoByte;
  std::vector<std::string> lines;
  for (const auto& [code, character] : codes) {
    // The missing glyph stands for many characters at once.
    if (character == 0 || (wide && code == 0)) continue;
    WString text;
    Str_AppendCodePoint(&text, character);
    lines.push_back(Str_FormatA(wide ? "<%04X> <%s>\n" : "<%02X> <%s>\n", code,
                                Str_ToHex(Str_ToUtf16Bytes(text, ByteOrder::kBig))));
  }

  std::string cmap(kCMapStart);
  cmap += wide ? "<0000> <FFFF>" : "<00> <FF>";
  cmap += "\nendcodespacerange\n";
  for (size_t first = 0; first < lines.size(); first += kMaxCMapSection) {
    const size_t count = std::min(kMaxCMapSection, lines.size() - first);
    cmap += Str_FormatA("%d beginbfchar\n", count);
    for (size_t i = 0; i < count; ++i) cmap += lines[first + i];
    cmap += "endbfchar\n";
  }
  cmap += kCMapEnd;
  return output.WriteFontStream({}, AsBytes(cmap), object_number);
}

std::string Font_MakeSubsetTag(const FontInfo& info, const FontUsage& usage) {
  Bytes identity = ToBytes(AsBytes(info.name));
  CByteWriter writer(&identity);
  for (const auto& entry : usage.one_byte) writer.U8(static_cast<uint8_t>(entry.first));
  for (const auto& entry : usage.two_byte) writer.U16(entry.first);
  const Md5Digest digest = CMd5::Of(identity);

  std::string tag;
  for (size_t i = 0; i < kTagLetters; ++i) tag += static_cast<char>('A' + digest[i] % 26);
  return tag + '+';
}
