#include "tools-app/model/items/document_item.h"

#include "base/io/file_system.h"

namespace {

constexpr int kFirstSlot = static_cast<int>(ItemKind::kPageSlot);
constexpr int kLastSlot = static_cast<int>(ItemKind::kDrawingSlot);

}  // namespace

CDocumentItem::CDocumentItem(WStringView file, bool query) : CFileNode(kKind) {
  path.SetPath(file, query);
  for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) {
    AddChild(std::make_shared<CItemNode>(static_cast<ItemKind>(slot), this));
  }
  GetChild(0)->SetChildList(std::make_unique<CPageList>());
}

CDocumentItem::~CDocumentItem() { Clear(); }

void CDocumentItem::Clear() {
  OnClear();
  for (const ItemPtr& slot : GetChildList()) slot->Clear();
  if (HasFlag(kItemTemporary)) File_Delete(path.Path());
  ClearFlags(~kItemKeptOnReset);
}

CItemArray& CDocumentItem::GetSlot(ItemKind slot) {
  return GetChild(static_cast<int>(slot) - kFirstSlot)->GetChildList();
}

void CDocumentItem::OnClear() {
  edit_document.reset();
  if (writer_document) ResetWriterHandles(true);
  writer_document.reset();
  ClearFlags(kItemOpen);
}

CPageList& Tool_GetPageList(CDocumentItem& document) {
  return static_cast<CPageList&>(document.GetSlot(ItemKind::kPageSlot));
}
