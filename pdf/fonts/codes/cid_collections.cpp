#include "pdf/fonts/codes/cid_collections.h"

#include <span>

namespace {

#include "pdf/fonts/codes/tables/cid_collections.inc"

// A CID's character of this or more is the place, from it, of the CID's text of several.
constexpr char32_t kFirstText = 0x110000;

struct Collection {
  std::string_view ordering;
  CidCollection id;
  std::span<const char32_t> characters;
  std::span<const std::u32string_view> texts;
};

constexpr Collection kCollections[] = {
    {"Japan1", CidCollection::kJapan1, kJapan1Characters, kJapan1Texts},
    {"GB1", CidCollection::kGB1, kGB1Characters, kGB1Texts},
    {"CNS1", CidCollection::kCNS1, kCNS1Characters, kCNS1Texts},
    {"Korea1", CidCollection::kKorea1, kKorea1Characters, kKorea1Texts},
};

}  // namespace

CidCollection Font_FindCidCollection(std::string_view registry, std::string_view ordering) {
  if (registry != "Adobe") return CidCollection::kNone;
  for (const Collection& collection : kCollections) {
    if (collection.ordering == ordering) return collection.id;
  }
  return CidCollection::kNone;
}

std::u32string_view Font_CidText(CidCollection collection, uint32_t cid) {
  for (const Collection& known : kCollections) {
    if (known.id != collection) continue;
    if (cid >= known.characters.size() || known.characters[cid] == 0) return {};
    const char32_t& character = known.characters[cid];
    if (character < kFirstText) return {&character, 1};
    return known.texts[character - kFirstText];
  }
  return {};
}
