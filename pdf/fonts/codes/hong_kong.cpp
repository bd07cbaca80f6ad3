#include "pdf/fonts/codes/hong_kong.h"

#include <algorithm>

#include "base/text/unicode.h"

namespace {

struct HongKongCharacter {
  uint16_t private_use;
  char32_t character;
};

#include "pdf/fonts/codes/tables/hong_kong.inc"

}  // namespace

char32_t Font_HongKongCharacter(char32_t private_use) {
  const auto found = std::ranges::lower_bound(kHongKongCharacters, private_use, {},
                                              &HongKongCharacter::private_use);
  const bool known = found != std::end(kHongKongCharacters) && found->private_use == private_use;
  return known ? found->character : 0;
}

void Font_AppendHongKongText(WStringView text, WString* out) {
  for (const WChar unit : text) {
    const char32_t character = Font_HongKongCharacter(unit);
    character ? Str_AppendCodePoint(out, character) : out->push_back(unit);
  }
}
