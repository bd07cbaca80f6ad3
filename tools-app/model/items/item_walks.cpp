#include "tools-app/model/items/item_walks.h"

#include "tools-app/model/items/document_item.h"
#include "tools-app/model/items/input_file_item.h"
#include "tools-app/model/items/item_link.h"
#include "tools-app/model/items/mapped_file_node.h"
#include "tools-app/model/items/page_node.h"

namespace {

template <typename Node>
Node* GetContent(CItemNode* item, bool create, bool query = true) {
  if (!item) return nullptr;
  auto* entry = item->As<CMappedFileNode>();
  if (!entry) return item->As<Node>();
  if (entry->GetChildCount() != 0) return entry->GetChild(0)->As<Node>();
  return create ? entry->GetChildList().AddNew<Node>(entry->path.Path(), query) : nullptr;
}

ItemPtr ClonePage(const CPageNode& page) {
  const auto copy = std::make_shared<CPageNode>();
  copy->SetOwner(page.GetOwner());
  copy->number = page.number;
  copy->record = page.record;
  copy->CopyLinks(page);
  // A page made from images or text is nothing but these links.
  for (size_t i = 0; i < page.GetChildCount(); ++i) {
    if (const auto* link = page.GetChild(i)->As<CItemLink>()) {
      copy->AddLink(link->GetTarget(), link->placement);
    }
  }
  return copy;
}

ItemPtr CloneDocument(CDocumentItem& document) {
  const auto copy = std::make_shared<CDocumentItem>();
  copy->options = document.options;
  for (CPageNode* page : Tool_GetPageList(document).All<CPageNode>()) {
    Tool_GetPageList(*copy).Add(Ui_CloneItemTree(page));
  }
  return copy;
}

}  // namespace

CPathInfo* Ui_GetItemFileRecord(CItemNode* item) {
  item = Tool_ResolveLink(item);
  return item ? item->GetPathInfo() : nullptr;
}

CPageRangeList* Ui_GetItemPageRanges(CItemNode* item) {
  if (CDocumentItem* document = Ui_GetDocumentItem(item, false))
    return &Tool_GetPageList(*document);
  return Ui_GetInputFileItem(item, false);
}

CInputFileItem* Ui_GetInputFileItem(CItemNode* item, bool create) {
  return GetContent<CInputFileItem>(item, create);
}

CDocumentItem* Ui_GetDocumentItem(CItemNode* item, bool create, bool query) {
  return GetContent<CDocumentItem>(item, create, query);
}

ItemPtr Ui_CloneItemTree(CItemNode* item) {
  ItemPtr copy;
  if (item && item->As<CPageNode>()) copy = ClonePage(*item->As<CPageNode>());
  if (item && item->As<CDocumentItem>()) copy = CloneDocument(*item->As<CDocumentItem>());
  if (copy) copy->SetFlags(kItemCopy);
  return copy;
}
