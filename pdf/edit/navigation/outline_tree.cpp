#include "pdf/edit/navigation/outline_tree.h"

#include <unordered_set>

#include "pdf/edit/document/object_util.h"

namespace {

using Item = CPdfOutlineTree::Item;
using Where = OutlinePlacement::Where;

Item Follow(Item item, std::string_view key) {
  return item ? Pdf_DictGetReferenced(*item->Dictionary(), key) : nullptr;
}

bool IsValid(Item parent, OutlinePlacement placement) {
  if (placement.where == Where::kAfterSibling)
    return Follow(placement.sibling, "Parent") != nullptr;
  return placement.where == Where::kFirstChild || placement.where == Where::kLastChild ||
         (placement.where == Where::kAdoptAll && !parent);
}

}  // namespace

Item CPdfOutlineTree::Root() const {
  return Pdf_DictGetReferenced(*document_->Catalog(), "Outlines");
}

Item CPdfOutlineTree::EnsureRoot() {
  if (!Root()) {
    document_->Catalog()->SetReference(
        "Outlines", document_->NewObject(CPdfDictionary{{"Type", CPdfObject::Name("Outlines")}}));
  }
  return Root();
}

void CPdfOutlineTree::SetLink(Item item, std::string_view key, Item target) {
  CPdfDictionary& dictionary = *item->Dictionary();
  changed_ |= dictionary.Get(key).GetReference() != target;
  dictionary.SetReference(key, target);
}

ErrCode CPdfOutlineTree::RepairLinks() {
  // A root written directly in the catalogue gets an object of its own, for its items to name as
  // their Parent; so does each item written directly.
  CPdfDictionary& catalog = *document_->Catalog();
  if (const CPdfObject& root = catalog.Get("Outlines"); root.Kind() == PdfObjectKind::kDictionary)
    catalog.SetReference("Outlines", document_->NewObject(root));
  if (!Root()) return kOk;
  std::unordered_set<Item> met = {Root()};
  for (std::vector parents = {Root()}; !parents.empty();) {
    const Item parent = parents.back();
    parents.pop_back();
    for (Item previous = nullptr;;) {
      const Item holder = previous ? previous : parent;
      const std::string_view key = previous ? "Next" : "First";
      CPdfDictionary& links = *holder->Dictionary();
      if (const CPdfObject& value = links.Get(key); value.Kind() == PdfObjectKind::kDictionary) {
        links.SetReference(key, document_->NewObject(value));
        changed_ = true;
      }
      const CPdfObject* value = nullptr;
      RETURN_IF_FAILED(links.Get(key).Dereference(&value));
      const Item item = Follow(holder, key);
      if (!item || Pdf_IsDocumentStructure(item) || !met.insert(item).second) {
        SetLink(holder, key, nullptr);
        SetLink(parent, "Last", previous);
        break;
      }
      SetLink(item, "Parent", parent);
      SetLink(item, "Prev", previous);
      parents.push_back(previous = item);
    }
  }
  return kOk;
}

Item CPdfOutlineTree::GetRelated(Item item, OutlineRelation relation) const {
  static constexpr std::string_view kKeys[] = {"First", "Next",  "Parent", "Prev",
                                               "First", "First", "Last"};
  const Item related = Follow(relation == OutlineRelation::kFirstTopLevel ? Root() : item,
                              kKeys[static_cast<size_t>(relation)]);
  return related == Root() ? nullptr : related;
}

void CPdfOutlineTree::InsertBetween(Item item, Item parent, Item previous, Item next) {
  SetLink(item, "Parent", parent);
  SetLink(item, "Prev", previous);
  SetLink(item, "Next", next);
  SetLink(previous ? previous : parent, previous ? "Next" : "First", item);
  SetLink(next ? next : parent, next ? "Prev" : "Last", item);
}

ErrCode CPdfOutlineTree::Link(Item item, Item parent, OutlinePlacement placement) {
  if (!IsValid(parent, placement)) return kErrEditInvalidArgument;
  if (!parent) parent = EnsureRoot();
  switch (placement.where) {
    case Where::kAfterSibling:
      InsertBetween(item, Follow(placement.sibling, "Parent"), placement.sibling,
                    Follow(placement.sibling, "Next"));
      break;
    case Where::kFirstChild:
      InsertBetween(item, parent, nullptr, Follow(parent, "First"));
      break;
    case Where::kAdoptAll:
      while (const Item child = Follow(parent, "First")) {
        Unlink(child);
        InsertBetween(child, item, Follow(item, "Last"), nullptr);
      }
      [[fallthrough]];
    case Where::kLastChild:
      InsertBetween(item, parent, Follow(parent, "Last"), nullptr);
      break;
  }
  return kOk;
}

void CPdfOutlineTree::Unlink(Item item) {
  const Item parent = Follow(item, "Parent"), previous = Follow(item, "Prev"),
             next = Follow(item, "Next");
  if (!parent) return;
  SetLink(previous ? previous : parent, previous ? "Next" : "First", next);
  SetLink(next ? next : parent, next ? "Prev" : "Last", previous);
  for (const std::string_view key : {"Parent", "Prev", "Next"}) SetLink(item, key, nullptr);
}

ErrCode CPdfOutlineTree::MoveItem(Item item, Item parent, OutlinePlacement placement) {
  if (!IsValid(parent, placement)) return kErrEditInvalidArgument;
  const Item sibling = placement.where == Where::kAfterSibling ? placement.sibling : nullptr;
  const Item new_parent = sibling ? Follow(sibling, "Parent") : (parent ? parent : Root());
  if (sibling == item ||
      (placement.where == Where::kFirstChild && Follow(new_parent, "First") == item) ||
      (placement.where == Where::kLastChild && Follow(new_parent, "Last") == item)) {
    return kWarnEditSamePlace;
  }
  if (sibling && Follow(sibling, "Next") == item) return kOk;
  for (Item above = new_parent; above && above != Root(); above = Follow(above, "Parent")) {
    if (above == item) return kErrEditInvalidArgument;
  }
  Unlink(item);
  return Link(item, parent, placement);
}

void CPdfOutlineTree::UpdateCounts() {
  if (!changed_ || !Root()) return;
  if (!Follow(Root(), "First")) return document_->Catalog()->Remove("Outlines");

  // Children follow their parents, so the totals can be summed up backwards.
  struct Node {
    Item item;
    size_t parent;
    int64_t total;
  };
  std::vector<Node> nodes = {{Root(), 0, 0}};
  for (size_t i = 0; i < nodes.size(); ++i) {
    for (Item child = Follow(nodes[i].item, "First"); child; child = Follow(child, "Next"))
      nodes.push_back({child, i, 0});
  }
  for (size_t i = nodes.size(); i-- > 0;) {
    CPdfDictionary& dictionary = *nodes[i].item->Dictionary();
    const bool is_closed = i > 0 && dictionary.Get("Count").AsInteger().value_or(0) < 0;
    dictionary.Set("Count", CPdfObject::Integer(is_closed ? -nodes[i].total : nodes[i].total));
    nodes[nodes[i].parent].total += 1 + (is_closed ? 0 : nodes[i].total);
  }
}
