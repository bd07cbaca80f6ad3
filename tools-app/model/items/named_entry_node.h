#pragma once

#include <optional>

#include "tools-app/model/items/item_node.h"
#include "tools-app/model/records/text_settings.h"

// A font that the text items of a document share.
class CNamedEntryNode final : public CItemNode {
 public:
  static constexpr ItemKind kKind = ItemKind::kFont;

  explicit CNamedEntryNode(CFontSpec spec) : CItemNode(kKind), font(std::move(spec)) {}

  CFontSpec font;
  std::optional<int> writer_font;

 private:
  void OnResetWriterHandle() override { writer_font.reset(); }
};

// Operations on a document's font list.
struct CNamedKeyList {
  // Names match in any case. Null for an empty name.
  static CItemRef FindOrAdd(CItemArray& fonts, const CFontSpec& font, bool* existed = nullptr);
};
