#pragma once

#include <string_view>

#include "base/types.h"

// The Adobe character collections for Chinese, Japanese and Korean, whose CIDs stand for the same
// characters in every font made of them.
enum class CidCollection { kNone, kJapan1, kGB1, kCNS1, kKorea1 };

// Of a CIDSystemInfo's Registry and Ordering.
CidCollection Font_FindCidCollection(std::string_view registry, std::string_view ordering);
// The character of `cid`, or 0 where the collection gives none (CID 0, a glyph of vertical
// writing, a variant form).
char32_t Font_CidCharacter(CidCollection collection, uint32_t cid);
