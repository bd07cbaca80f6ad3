#include "tools-app/model/items/named_entry_node.h"

#include "base/text/string_util.h"
#include "tools-app/model/items/item_array.h"

CItemRef CNamedKeyList::FindOrAdd(CItemArray& fonts, const CFontSpec& font, bool* existed) {
  if (existed) *existed = false;
  if (font.name.empty()) return nullptr;
  for (const ItemPtr& item : fonts) {
    const auto* entry = item->As<CNamedEntryNode>();
    if (entry && entry->font.weight == font.weight && entry->font.italic == font.italic &&
        Str_EqualsNoCase(entry->font.name, font.name)) {
      if (existed) *existed = true;
      return std::static_pointer_cast<CNamedEntryNode>(item);
    }
  }
  auto entry = std::make_shared<CNamedEntryNode>(font);
  fonts.Add(entry);
  return entry;
}
