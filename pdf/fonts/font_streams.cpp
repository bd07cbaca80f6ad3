#include "pdf/fonts/font_streams.h"

#include "base/byte_writer.h"
#include "base/crypto/md5.h"
#include "base/text/unicode.h"
#include "pdf/fonts/codes/code_tree.h"

namespace {

constexpr size_t kTagLetters = 6;

}  // namespace

ErrCode Font_WriteToUnicodeCMap(CFontOutput& output, FontForm form, const FontCodes& codes,
                                int* object_number) {
  const bool wide = form == FontForm::kTwoByte;
  CCodeTree tree;
  for (const auto& [code, character] : codes) {
    // The missing glyph stands for many characters at once.
    if (character == 0 || (wide && code == 0)) continue;
    Str_AppendCodePoint(&tree[Font_MakeCode(code, wide ? 2 : 1)], character);
  }
  return output.WriteFontStream({}, AsBytes(Font_FormatToUnicode(tree)), object_number);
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
