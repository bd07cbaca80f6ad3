#include "pdf/fonts/codes/code_tree.h"

#include <set>

#include "base/text/format.h"
#include "base/text/string_util.h"
#include "base/text/unicode.h"

namespace {

constexpr size_t kSectionSize = 90;

std::string FormatCodeSpace(const CCodeTree& tree) {
  std::set<size_t> lengths;
  for (const auto& entry : tree) lengths.insert(entry.first.size());
  if (lengths.empty()) lengths.insert(2);
  std::string text = Str_FormatA("%d begincodespacerange\n", lengths.size());
  for (const size_t length : lengths) {
    text += Str_FormatA("<%s> <%s>\n", std::string(2 * length, '0'), std::string(2 * length, 'F'));
  }
  return text + "endcodespacerange\n";
}

}  // namespace

std::string Font_FormatToUnicode(const CCodeTree& tree, const CMapIdentity& identity) {
  std::string text = Str_FormatA(
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo\n<<\n"
      "/Registry (%s)\n/Ordering (%s)\n/Supplement 0\n>>\ndef\n/CMapName /%s def\n"
      "/CMapType 2 def\n%s",
      identity.registry, identity.ordering, identity.name, FormatCodeSpace(tree));
  auto entry = tree.begin();
  for (size_t left = tree.size(); left > 0;) {
    const size_t count = std::min(left, kSectionSize);
    text += Str_FormatA("%d beginbfchar\n", count);
    for (size_t i = 0; i < count; ++i, ++entry) {
      text += Str_FormatA("<%s> <%s>\n", Str_ToHex(AsBytes(entry->first)),
                          Str_ToHex(Str_ToUtf16Bytes(entry->second, ByteOrder::kBig)));
    }
    text += "endbfchar\n";
    left -= count;
  }
  return text + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

std::string Font_MakeCode(uint32_t value, size_t length) {
  std::string code(length, '\0');
  for (; length > 0; value >>= 8) code[--length] = static_cast<char>(value);
  return code;
}
