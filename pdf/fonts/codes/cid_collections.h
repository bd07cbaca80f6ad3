#pragma once

#include <string_view>

#include "base/types.h"

// The Adobe character collections for Chinese, Japanese and Korean, whose CIDs stand for the same
// characters in every font made of them.
enum class CidCollection { kNone, kJapan1, kGB1, kCNS1, kKorea1 };

// Of a CIDSystemInfo's Registry and Ordering.
CidCollection Font_FindCidCollection(std::string_view registry, std::string_view ordering);
// The text of `cid`: mostly one character, several for a glyph such as a square of "sec" or a
// parenthesised number, and none where the collection gives no character that is known (CID 0,
// a glyph of a private character).
std::u32string_view Font_CidText(CidCollection collection, uint32_t cid);
