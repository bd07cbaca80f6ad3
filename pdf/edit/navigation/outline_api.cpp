// The PDFE_ functions for bookmarks, and the contents of an item.

#include <algorithm>
#include <unordered_map>

#include "base/checked_math.h"
#include "base/text/format.h"
#include "base/text/unicode.h"
#include "pdf/edit/document/edit_document.h"
#include "pdf/edit/navigation/link_fixer.h"
#include "pdf/edit/navigation/outline_tree.h"
#include "pdf/objects/forms/field_merger.h"

namespace {

using Record = OutlineItemRecord;

constexpr uint32_t kStyleBits = 0x3;

struct Coordinate {
  double Record::*value = nullptr;
  uint32_t unset_flag = 0;
};
constexpr Coordinate kLeft = {&Record::left, kOutlineLeftUnset};
constexpr Coordinate kTop = {&Record::top, kOutlineTopUnset};
constexpr Coordinate kRight = {&Record::right, kOutlineRightUnset};
constexpr Coordinate kBottom = {&Record::bottom, kOutlineBottomUnset};
constexpr Coordinate kZoom = {&Record::zoom, kOutlineZoomUnset};

struct DestinationForm {
  std::string_view name;
  size_t count;
  Coordinate coordinates[4];
  uint32_t always_unset = 0;
};

// In the order of OutlineDestKind.
constexpr DestinationForm kForms[] = {
    {"XYZ", 3, {kLeft, kTop, kZoom}, kOutlineLeftUnset | kOutlineTopUnset | kOutlineZoomUnset},
    {"XYZ", 3, {kLeft, kTop, kZoom}},
    {"Fit", 0},
    {"FitH", 1, {kTop}},
    {"FitV", 1, {kLeft}},
    {"FitR", 4, {kLeft, kBottom, kRight, kTop}},
    {"FitB", 0},
    {"FitBH", 1, {kTop}},
    {"FitBV", 1, {kLeft}},
    {"XYZ", 3, {kLeft, kTop, kZoom}, kOutlineLeftUnset | kOutlineZoomUnset},
};

void ReadDestination(const CPdfArray& array, Record* record) {
  const auto form = std::ranges::find(std::span(kForms).subspan(1), array[1].AsName().value_or(""),
                                      &DestinationForm::name);
  record->dest_flags = 0;
  if (std::to_address(form) == std::end(kForms)) return;
  record->dest_kind = static_cast<OutlineDestKind>(&*form - kForms);
  for (size_t i = 0; i < form->count; ++i) {
    const std::optional<double> number = array.Get(2 + i).AsNumber();
    record->*form->coordinates[i].value = number.value_or(0);
    if (!number) record->dest_flags |= form->coordinates[i].unset_flag;
  }
  for (const OutlineDestKind kind : {OutlineDestKind::kPage, OutlineDestKind::kTopOnly}) {
    if (record->dest_flags == kForms[static_cast<size_t>(kind)].always_unset)
      record->dest_kind = kind;
  }
}

// Such as JavaScript, Named or Launch: nothing that this interface could write again.
void ReadOtherAction(CPdfEditDocument& document, EditOutlineItem item, const CPdfDictionary& action,
                     std::string_view kind, Record* record) {
  std::string name(kind);
  if (const std::optional<std::string_view> named = action.Get("N").AsName())
    name += " " + std::string(*named);
  record->dest_flags = kOutlineDestAction;
  record->uri = Str_FromLatin1(name);
  record->action = {&document, item};
}

// An item with both a destination and an action goes where its destination leads.
bool ReadBesideAction(CPdfEditDocument& document, EditOutlineItem item, Record* record) {
  const CPdfDictionary& dictionary = *item->Dictionary();
  CPdfDestResolver* resolver = nullptr;
  if (!dictionary.Has("Dest") || !dictionary.Get("A").AsDictionary() ||
      Err_Failed(document.GetDestResolver(&resolver))) {
    return false;
  }
  const std::optional<CPdfArray> array = resolver->Resolve(dictionary.Get("Dest"));
  const auto page = array ? resolver->GetPageIndex(array->front().GetReference()) : std::nullopt;
  if (!page) return false;
  record->dest_page = *page;
  ReadDestination(*array, record);
  record->dest_flags |= kOutlineDestBesideAction;
  record->action = {&document, item};
  return true;
}

void ReadTarget(CPdfEditDocument& document, EditOutlineItem item, Record* record) {
  if (ReadBesideAction(document, item, record)) return;
  const CPdfObject* target = &item->Dictionary()->Get("Dest");
  const CPdfDictionary* action = item->Dictionary()->Get("A").AsDictionary();
  if (action) {
    const std::optional<std::string_view> kind = action->Get("S").AsName();
    if (kind == "URI" && action->Get("URI").AsString()) {
      record->dest_flags = kOutlineDestUri;
      record->uri = action->Get("URI").AsString()->GetText();
    } else if (kind && kind != "URI" && kind != "GoTo") {
      ReadOtherAction(document, item, *action, *kind, record);
    }
    if (kind != "GoTo") return;
    target = &action->Get("D");
  }
  CPdfDestResolver* resolver = nullptr;
  if (Err_Failed(document.GetDestResolver(&resolver))) return;
  const std::optional<CPdfArray> array = resolver->Resolve(*target);
  if (const auto page =
          array ? resolver->GetPageIndex(array->front().GetReference()) : std::nullopt) {
    record->dest_page = *page;
    ReadDestination(*array, record);
  } else if (action && action->Has("Next")) {
    // The jump leads nowhere, but what follows it may still do something.
    ReadOtherAction(document, item, *action, "GoTo", record);
  }
}

void ReadItem(CPdfEditDocument& document, EditOutlineItem handle, Record* record) {
  const CPdfDictionary& item = *handle->Dictionary();
  const CPdfString* title = item.Get("Title").AsString();
  if (record->mask & kOutlineTitle) record->title = title ? title->GetText() : WString();
  if (record->mask & kOutlineOpen) record->open = item.Get("Count").AsInteger().value_or(0) > 0;
  if (record->mask & kOutlineStyle)
    record->style = ClampCast<uint32_t>(item.Get("F").AsInteger().value_or(0)) & kStyleBits;
  if (record->mask & kOutlineColor) {
    record->color = {};
    const CPdfArray* color = item.Get("C").AsArray();
    for (size_t i = 0; color && color->size() == 3 && i < 3; ++i) {
      // The margin lets a channel that was written as n / 255 come back as n.
      record->color[i] = ClampCast<uint8_t>((*color)[i].AsNumber().value_or(0) * 255 + 0.01);
    }
  }
  if (record->mask & kOutlineDestination) ReadTarget(document, handle, record);
}

std::string PercentEncode(WStringView uri) {
  std::string encoded;
  for (const char c : Str_ToUtf8(uri)) {
    encoded += (c & 0x80) ? Str_FormatA("%%%02X", static_cast<uint8_t>(c)) : std::string(1, c);
  }
  return encoded;
}

const CPdfDictionary* SourceAction(const OutlineActionSource& source) {
  const CPdfDictionary* item = source.item ? source.item->Dictionary() : nullptr;
  return item ? item->Get("A").AsDictionary() : nullptr;
}

// Fields that came below a new parent field have longer names. Each action of the chain that is
// an object of its own is renamed in a new copy, so that no other item that shares it is changed;
// a chain of any length is followed without recursion, and one that leads back to an action met
// before leads to that action's copy.
void FollowFieldNames(CPdfDocument& target, CPdfObject* chain, std::string_view prefix) {
  std::unordered_map<const CPdfIndirectObject*, CPdfIndirectObject*> copies;
  for (std::vector pending = {chain}; !pending.empty();) {
    CPdfObject* link = pending.back();
    pending.pop_back();
    if (const CPdfIndirectObject* shared = link->GetReference()) {
      if (const auto known = copies.find(shared); known != copies.end()) {
        *link = CPdfObject::Reference(known->second);
        continue;
      }
      CPdfIndirectObject* own = target.NewObject(link->Direct());
      copies.emplace(shared, own);
      *link = CPdfObject::Reference(own);
      link = &own->Value();
    }
    if (CPdfArray* actions = link->AsArray()) {
      for (CPdfObject& action : *actions) pending.push_back(&action);
    } else if (CPdfDictionary* action = link->AsDictionary()) {
      Pdf_PrefixActionFieldNames(*action, prefix);
      if (CPdfObject* next = action->Find("Next")) pending.push_back(next);
    }
  }
}

// The source's action, or one entry of it, as `document` can hold it. That of another document
// has its jumps made explicit and leads to the copies here of the pages, annotations and fields
// that it names; it brings none of them along.
ErrCode TakeAction(CPdfEditDocument& document, const OutlineActionSource& source,
                   std::string_view entry, CPdfObject* copy) {
  CPdfDictionary& item = *source.item->Dictionary();
  const auto value = [&]() -> const CPdfObject& {
    return entry.empty() ? item.Get("A") : item.Get("A").AsDictionary()->Get(entry);
  };
  if (source.document == &document) {
    *copy = value();
    return kOk;
  }
  if (!source.document || !source.document->IsOpen() ||
      &source.item->Document() != &source.document->Pdf()) {
    return kErrEditBadHandle;
  }
  CPdfDestResolver* resolver = nullptr;
  RETURN_IF_FAILED(source.document->GetDestResolver(&resolver));
  CPdfLinkFixer(resolver, CPdfLinkFixer::Policy::kLeave).FixAction(item, "A");
  RETURN_IF_FAILED(document.PlacedImporterFor(*source.document).ImportValue(value(), copy));
  if (const std::string_view prefix = document.FieldPrefixFor(*source.document); !prefix.empty())
    FollowFieldNames(document.Pdf(), copy, prefix);
  return kOk;
}

// A jump of another document's action to a page that this one does not hold comes out with no
// page.
bool LeadsNowhere(const CPdfDictionary& jump) {
  if (jump.Get("S").AsName() != "GoTo") return false;
  const CPdfArray* target = jump.Get("D").AsArray();
  return target && (target->empty() || !target->front().GetReference());
}

// An action that would go nowhere is left out of its chain, and an item whose actions all go
// nowhere keeps none, as an item is whose only target is elsewhere.
ErrCode CopyAction(CPdfEditDocument& document, const OutlineActionSource& source,
                   CPdfDictionary* item) {
  if (!SourceAction(source)) return kErrEditBadDestination;
  if (source.item->Dictionary() == item) return kOk;
  CPdfObject action;
  RETURN_IF_FAILED(TakeAction(document, source, {}, &action));
  item->Set("A", std::move(action));
  if (source.document != &document) Pdf_DropDeadActions(*item, "A", LeadsNowhere);
  return kOk;
}

// What follows a jump or a link of the source, which stays behind a new one; none for any other
// action, whose chain goes with it.
ErrCode TakeChain(CPdfEditDocument& document, const OutlineActionSource& source,
                  CPdfObject* chain) {
  const CPdfDictionary* action = SourceAction(source);
  const std::optional<std::string_view> kind = action ? action->Get("S").AsName() : std::nullopt;
  if ((kind != "GoTo" && kind != "URI") || !action->Has("Next")) return kOk;
  RETURN_IF_FAILED(TakeAction(document, source, "Next", chain));
  if (source.document != &document) Pdf_DropDeadActions(*chain, LeadsNowhere);
  return kOk;
}

// With a chain, the target becomes an action that the chain follows.
void SetTarget(CPdfDictionary* item, CPdfDictionary action, CPdfObject chain) {
  const bool is_jump = action.Get("S").AsName() == "GoTo";
  if (is_jump && chain.IsNull()) {
    item->Set("Dest", action.Get("D"));
    item->Remove("A");
    return;
  }
  if (!chain.IsNull()) action.Set("Next", std::move(chain));
  item->Set("A", std::move(action));
  item->Remove("Dest");
}

ErrCode WriteTarget(CPdfEditDocument& document, const Record& record, CPdfDictionary* item) {
  if (record.dest_flags & kOutlineDestAction) {
    RETURN_IF_FAILED(CopyAction(document, record.action, item));
    item->Remove("Dest");
    return kOk;
  }
  CPdfObject chain;
  RETURN_IF_FAILED(TakeChain(document, record.action, &chain));
  if (record.dest_flags & kOutlineDestUri) {
    if (record.uri.empty()) return kErrEditBadDestination;
    SetTarget(item,
              {{"S", CPdfObject::Name("URI")}, {"URI", CPdfString(PercentEncode(record.uri))}},
              std::move(chain));
    return kOk;
  }
  if (static_cast<size_t>(record.dest_kind) >= std::size(kForms)) return kErrEditBadDestination;
  CPdfIndirectObject* page = nullptr;
  RETURN_IF_FAILED(document.GetPage(record.dest_page, &page));
  const DestinationForm& form = kForms[static_cast<size_t>(record.dest_kind)];
  CPdfArray array = {CPdfObject::Reference(page), CPdfObject::Name(form.name)};
  for (const Coordinate& coordinate : std::span(form.coordinates, form.count)) {
    const bool is_unset = ((record.dest_flags | form.always_unset) & coordinate.unset_flag) != 0;
    array.push_back(is_unset ? CPdfObject::Null() : CPdfObject::Real(record.*coordinate.value));
  }
  if ((record.dest_flags & kOutlineDestBesideAction) && SourceAction(record.action)) {
    RETURN_IF_FAILED(CopyAction(document, record.action, item));
    item->Set("Dest", std::move(array));
    return kOk;
  }
  SetTarget(item, {{"S", CPdfObject::Name("GoTo")}, {"D", std::move(array)}}, std::move(chain));
  return kOk;
}

ErrCode WriteItem(CPdfEditDocument& document, CPdfOutlineTree& tree, EditOutlineItem item,
                  const Record& record) {
  CPdfDictionary& dictionary = *item->Dictionary();
  if (record.mask & kOutlineDestination)
    RETURN_IF_FAILED(WriteTarget(document, record, &dictionary));
  if (record.mask & kOutlineTitle) dictionary.Set("Title", CPdfString::FromText(record.title));
  if (record.mask & kOutlineTag) tree.Tag(item) = record.tag;
  if (record.mask & kOutlineStyle) dictionary.Set("F", CPdfObject::Integer(record.style));
  if (record.mask & kOutlineColor) {
    dictionary.Set("C", CPdfArray::OfReals({record.color[0] / 255.0, record.color[1] / 255.0,
                                            record.color[2] / 255.0}));
  }
  if (record.mask & kOutlineOpen) {
    dictionary.Set("Count", CPdfObject::Integer(record.open ? 1 : -1));
    tree.MarkChanged();
  }
  return kOk;
}

// `items` may be null, but those that are not must be items.
template <typename Work>
ErrCode WithTree(CPdfEditDocument* document, std::initializer_list<EditOutlineItem> items,
                 Work&& work) {
  return Edt_WithOpenDocument(document, [&] {
    for (const EditOutlineItem item : items) {
      if (item && (&item->Document() != &document->Pdf() || !item->Dictionary()))
        return kErrEditBadHandle;
    }
    CPdfOutlineTree* tree = nullptr;
    RETURN_IF_FAILED(document->GetOutlineTree(&tree));
    return work(*tree);
  });
}

}  // namespace

ErrCode PDFE_GetOutlineRoot(CPdfEditDocument* document, EditOutlineItem* item) {
  return PDFE_GetOutlineItem(document, nullptr, OutlineRelation::kFirstTopLevel, item);
}

ErrCode PDFE_GetOutlineItem(CPdfEditDocument* document, EditOutlineItem item,
                            OutlineRelation relation, EditOutlineItem* related) {
  const bool is_top = relation == OutlineRelation::kFirstTopLevel;
  if (!related || (!item && !is_top) || relation < OutlineRelation::kFirstChild ||
      relation > OutlineRelation::kLastChild) {
    return kErrEditInvalidArgument;
  }
  *related = nullptr;
  return WithTree(document, {item}, [&](CPdfOutlineTree& tree) {
    *related = tree.GetRelated(item, relation);
    if (*related) return kOk;
    return is_top ? kErrEditNoBookmarks : kErrEditNoSuchBookmark;
  });
}

ErrCode PDFE_GetOutlineInfo(CPdfEditDocument* document, EditOutlineItem item,
                            OutlineItemRecord* record) {
  if (!item || !record) return kErrEditInvalidArgument;
  return WithTree(document, {item}, [&](CPdfOutlineTree& tree) {
    ReadItem(*document, item, record);
    if (record->mask & kOutlineTag) record->tag = tree.Tag(item);
    return kOk;
  });
}

ErrCode PDFE_SetOutlineInfo(CPdfEditDocument* document, EditOutlineItem item,
                            const OutlineItemRecord& record) {
  if (!item) return kErrEditInvalidArgument;
  return WithTree(document, {item},
                  [&](CPdfOutlineTree& tree) { return WriteItem(*document, tree, item, record); });
}

ErrCode PDFE_InsertOutlineItem(CPdfEditDocument* document, EditOutlineItem parent,
                               OutlinePlacement placement, EditOutlineItem* item,
                               const OutlineItemRecord& record) {
  if (!item) return kErrEditInvalidArgument;
  return WithTree(document, {parent, placement.sibling}, [&](CPdfOutlineTree& tree) {
    *item = document->Pdf().NewObject(CPdfDictionary{{"Title", CPdfString()}});
    RETURN_IF_FAILED(WriteItem(*document, tree, *item, record));
    return tree.Link(*item, parent, placement);
  });
}

ErrCode PDFE_MoveOutlineItem(CPdfEditDocument* document, EditOutlineItem item,
                             EditOutlineItem parent, OutlinePlacement placement) {
  if (!item) return kErrEditInvalidArgument;
  return WithTree(document, {item, parent, placement.sibling},
                  [&](CPdfOutlineTree& tree) { return tree.MoveItem(item, parent, placement); });
}

ErrCode PDFE_DeleteOutlineItem(CPdfEditDocument* document, EditOutlineItem item) {
  if (!item) return kErrEditInvalidArgument;
  return WithTree(document, {item}, [&](CPdfOutlineTree& tree) {
    tree.Unlink(item);
    return kOk;
  });
}
