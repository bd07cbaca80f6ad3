#include "pdf/fonts/codes/cid_collections.h"

#include <span>

namespace {

#include "pdf/fonts/codes/tables/cid_collections.inc"

struct Collection {
  std::string_view ordering;
  CidCollection id;
  std::span<const char32_t> characters;
};

constexpr Collection kCollections[] = {
    {"Japan1", CidCollection::kJapan1, kJapan1Characters},
    {"GB1", CidCollection::kGB1, kGB1Characters},
    {"CNS1", CidCollection::kCNS1, kCNS1Characters},
    {"Korea1", CidCollection::kKorea1, kKorea1Characters},
};

}  // namespace

CidCollection Font_FindCidCollection(std::string_view registry, std::string_view ordering) {
  if (registry != "Adobe") return CidCollection::kNone;
  for (const Collection& collection : kCollections) {
    if (collection.ordering == ordering) return collection.id;
  }
  return CidCollection::kNone;
}

char32_t Font_CidCharacter(CidCollection collection, uint32_t cid) {
  for (const Collection& known : kCollections) {
    if (known.id == collection) return cid < known.characters.size() ? known.characters[cid] : 0;
  }
  return 0;
}
