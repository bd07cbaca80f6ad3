#include <algorithm>

#include "base/checked_math.h"
#include "base/scope_exit.h"
#include "pdf/edit/document/edit_document.h"
#include "pdf/edit/document/object_util.h"
#include "pdf/edit/merge/catalog_merge.h"
#include "pdf/edit/navigation/link_fixer.h"
#include "pdf/edit/navigation/outline_tree.h"
#include "pdf/objects/forms/field_merger.h"
#include "pdf/objects/model/page.h"

namespace {

using Page = CPdfIndirectObject*;

void MakeInheritedExplicit(CPdfDictionary& page) {
  for (const std::string_view key : {"MediaBox", "CropBox", "Rotate", "Resources"}) {
    const CPdfObject& value = CPdfPage(page).FindInherited(key);
    if (!page.Has(key) && !value.IsNull()) page.Set(key, value);
  }
}

// One PDFE_MergeDocument call. Its cost follows the pages copied, not the size of either document.
class CDocumentMerger {
 public:
  CDocumentMerger(CPdfEditDocument& source, CPdfEditDocument& target, EditMergeSource use)
      : source_(source), target_(target), takes_over_(use == EditMergeSource::kGivenUp) {}

  ErrCode Run(std::span<const PageRangeRecord> ranges) {
    RETURN_IF_FAILED(source_.GetDestResolver(&source_resolver_));
    RETURN_IF_FAILED(Select(ranges));
    int version = 0;
    RETURN_IF_FAILED(PDFE_GetVersion(&source_, &version));
    if (target_.IsEmpty()) target_.StartNew(version);
    RETURN_IF_FAILED(target_.LoadPageList(&target_pages_));
    RETURN_IF_FAILED(Copy());
    target_.save.version = std::max(target_.save.version, version);
    return kOk;
  }

 private:
  struct Use {
    size_t order;  // when its page was first named
    uint32_t position;
    Page original;
    Page copy = nullptr;
  };

  ErrCode Select(std::span<const PageRangeRecord> ranges) {
    RETURN_IF_FAILED(source_.LoadPageList(&source_pages_));
    std::vector<Page>* pages = source_pages_;
    std::unordered_map<uint32_t, size_t> orders;
    for (const PageRangeRecord& range : ranges) {
      if (range.first > range.last || range.first >= pages->size()) return kErrEditWrongPage;
      for (uint32_t index = range.first; index <= range.last && index < pages->size(); ++index) {
        uses_.push_back(
            {orders.emplace(index, orders.size()).first->second, range.position, (*pages)[index]});
        selected_.insert((*pages)[index]);
      }
    }
    std::ranges::stable_sort(uses_, {},
                             [](const Use& use) { return std::pair(use.position, use.order); });
    return kOk;
  }

  ErrCode Copy() {
    CPdfLinkFixer links(source_resolver_, CPdfLinkFixer::Policy::kLeave,
                        [&](Page page) { return selected_.contains(page); });
    GiveDirectFieldsObjects();
    std::unordered_set<CPdfIndirectObject*> parents;
    for (const Use& use : uses_) {
      MakeInheritedExplicit(*use.original->Dictionary());
      links.FixPageAnnotations(*use.original->Dictionary());
      parents.insert(use.original->Dictionary()->Get("Parent").GetReference());
      NotePageParts(*use.original->Dictionary());
    }
    NoteFieldsWithoutWidgets();
    const auto is_wanted = [&](CPdfIndirectObject* object) {
      if (source_resolver_->GetPageIndex(object)) return selected_.contains(object);
      // What an action names on a page that stays behind would be on no page.
      if (!page_parts_.contains(object) && Pdf_IsPagePart(object)) return false;
      return !parents.contains(object) && !links.IsDead(object) && !Pdf_IsDocumentStructure(object);
    };
    CPdfImporter& resources = target_.ResourceImporterFor(source_);
    CPdfImporter importer(&target_.Pdf(), is_wanted, &resources);
    // What is read of the source after the pages, its form, threads and layers, are lists of
    // references and entries of its catalogue, which no page takes along; what its bookmarks read
    // stays in it.
    if (takes_over_) NoteOutlineReads();
    const auto still_read = [&](CPdfIndirectObject* object) {
      return read_later_.contains(object);
    };
    resources.SetTakesOver(takes_over_, still_read);
    importer.SetTakesOver(takes_over_, still_read);
    const CScopeExit kept([&] { resources.SetTakesOver(false); });
    RETURN_IF_FAILED(ImportPages(resources, importer));
    for (CPdfIndirectObject* field : fields_without_widgets_) {
      CPdfIndirectObject* ignored = nullptr;
      RETURN_IF_FAILED(importer.ImportObject(field, &ignored));
    }
    DropMissingKids(importer);
    RETURN_IF_FAILED(Pdf_ImportAcroForm(source_.Pdf(), target_.Pdf(), importer, &form_));

    RETURN_IF_FAILED(PlacePages());
    NoteCopies(importer);
    Pdf_MergeThreads(source_.Pdf(), target_.Pdf(), importer);
    Pdf_MergeOptionalContent(source_.Pdf(), target_.Pdf(), importer);
    if (!form_) return kOk;
    std::string prefix;
    RETURN_IF_FAILED(CPdfFieldMerger(&target_.Pdf(), form_).AddDocumentFields(&prefix));
    target_.NoteFieldPrefix(source_, std::move(prefix));
    return kOk;
  }

  ErrCode ImportPages(CPdfImporter& resources, CPdfImporter& importer) {
    CProgress progress(target_.GetProgressCallback());
    progress.Begin(ClampCast<uint32_t>(2 * uses_.size()));
    const CScopeExit end([&] { progress.End(); });
    // All resources first, because a link takes the page it leads to along.
    for (const Use& use : uses_) {
      CPdfObject ignored;
      RETURN_IF_FAILED(
          resources.ImportValue(use.original->Dictionary()->Get("Resources"), &ignored));
      if (!progress.Step()) return kErrEditCancelled;
    }
    for (Use& use : uses_) {
      RETURN_IF_FAILED(importer.ImportObject(use.original, &use.copy));
      if (!use.copy || !use.copy->Dictionary()) return kErrEditBadPage;
      if (!progress.Step()) return kErrEditCancelled;
    }
    return kOk;
  }

  ErrCode PlacePages() {
    CPdfDestResolver resolver(&target_.Pdf(), target_pages_);
    CPdfLinkFixer links(&resolver, CPdfLinkFixer::Policy::kRemove);
    std::unordered_set<Page> placed;
    target_.ReleaseDerived();
    size_t inserted = 0;
    for (const Use& use : uses_) {
      const bool is_first = placed.insert(use.copy).second;
      if (is_first) links.FixPageAnnotations(*use.copy->Dictionary());
      const size_t index = std::min(use.position + inserted++, target_pages_->size());
      RETURN_IF_FAILED(InsertIntoTree(is_first ? use.copy : Duplicate(use.copy), index));
    }
    return kOk;
  }

  // Bookmarks of a source are written after its pages are in, with the actions of its outline
  // items: these items, and all that their actions reach but pages, which the actions name by
  // their copies, are read after a last merge too. So is the table of names, where a jump names
  // its page so. The walk goes without recursion. An outline that cannot be read gives none.
  void NoteOutlineReads() {
    CPdfOutlineTree* tree = nullptr;
    if (Err_Failed(source_.GetOutlineTree(&tree))) return;
    std::vector<const CPdfObject*> values;
    std::vector<EditOutlineItem> levels = {
        tree->GetRelated(nullptr, OutlineRelation::kFirstTopLevel)};
    while (!levels.empty()) {
      EditOutlineItem item = levels.back();
      levels.pop_back();
      for (; item && read_later_.insert(item).second;
           item = tree->GetRelated(item, OutlineRelation::kNext)) {
        if (const CPdfDictionary* dictionary = item->Dictionary())
          values.push_back(&dictionary->Get("A"));
        levels.push_back(tree->GetRelated(item, OutlineRelation::kFirstChild));
      }
    }
    bool names_read = false, names_walked = false;
    while (!values.empty()) {
      const CPdfObject& value = *values.back();
      values.pop_back();
      if (CPdfIndirectObject* object = value.GetReference()) {
        if (source_resolver_->GetPageIndex(object) || !read_later_.insert(object).second ||
            Err_Failed(object->Load())) {
          continue;
        }
        values.push_back(&object->Value());
      } else if (value.Kind() == PdfObjectKind::kDictionary) {
        for (const auto& [key, entry] : *value.AsDictionary()) {
          names_read = names_read || (key == "D" && entry.AsNameOrString());
          values.push_back(&entry);
        }
      } else if (value.Kind() == PdfObjectKind::kArray) {
        for (const CPdfObject& element : *value.AsArray()) values.push_back(&element);
      }
      if (values.empty() && names_read && !names_walked) {
        values = source_resolver_->NamedValues();
        names_walked = true;
      }
    }
  }

  // The annotations of the page, with their pop-ups and the fields above them.
  void NotePageParts(const CPdfDictionary& page) {
    const CPdfArray* annotations = page.Get("Annots").AsArray();
    if (!annotations) return;
    for (const CPdfObject& annotation : *annotations) {
      CPdfIndirectObject* part = annotation.AsDictionary() ? annotation.AsObject() : nullptr;
      if (part && page_parts_.insert(part).second) {
        if (CPdfIndirectObject* popup = Pdf_DictGetReferenced(*part->Dictionary(), "Popup"))
          page_parts_.insert(popup);
      }
      while (part && (part = Pdf_DictGetReferenced(*part->Dictionary(), "Parent")) &&
             page_parts_.insert(part).second) {
        continue;
      }
    }
  }

  // The format wants every field of the form an object of its own, but one written in the form's
  // list or in its parent holds data all the same. Made an object, it is carried like the others,
  // and written where readers look for it. The tree is walked without recursion.
  void GiveDirectFieldsObjects() {
    const CPdfDictionary* form = source_.Pdf().Catalog()->Get("AcroForm").AsDictionary();
    CPdfArray* fields = form ? form->Get("Fields").AsArray() : nullptr;
    if (!fields) return;
    std::unordered_set<CPdfArray*> met;
    std::vector<std::pair<CPdfArray*, CPdfIndirectObject*>> pending = {{fields, nullptr}};
    while (!pending.empty()) {
      const auto [list, parent] = pending.back();
      pending.pop_back();
      if (!met.insert(list).second) continue;
      for (CPdfObject& element : *list) {
        if (element.Kind() == PdfObjectKind::kDictionary) {
          CPdfIndirectObject* field = source_.Pdf().NewObject(std::move(element));
          if (parent) field->Dictionary()->SetReference("Parent", parent);
          element = CPdfObject::Reference(field);
        }
        CPdfIndirectObject* field = element.AsDictionary() ? element.AsObject() : nullptr;
        if (CPdfArray* kids = field ? field->Dictionary()->Get("Kids").AsArray() : nullptr)
          pending.emplace_back(kids, field);
      }
    }
  }

  // A field with no widget on a page holds data of the whole form, such as a value that scripts
  // read, and belongs with no page: it goes with any page, without the widgets that are on none.
  // One below a field that is shown goes wherever that field goes.
  void NoteFieldsWithoutWidgets() {
    const CPdfDictionary* form = source_.Pdf().Catalog()->Get("AcroForm").AsDictionary();
    const CPdfArray* fields = form ? form->Get("Fields").AsArray() : nullptr;
    if (!fields) return;
    std::unordered_set<CPdfIndirectObject*> shown;
    for (const Page page : *source_pages_) {
      if (const CPdfArray* annotations = page->Dictionary()->Get("Annots").AsArray()) {
        for (const CPdfObject& annotation : *annotations) shown.insert(annotation.GetReference());
      }
    }
    for (const FieldNode& node : WalkFieldTrees(*fields, shown)) {
      if (node.shows) continue;
      page_parts_.insert(node.field);
      if (node.parent == kNoParent) fields_without_widgets_.push_back(node.field);
    }
  }

  static constexpr size_t kNoParent = SIZE_MAX;

  struct FieldNode {
    CPdfIndirectObject* field;
    size_t parent;       // its place in the walk
    bool shows = false;  // whether a widget on a page is below it
  };

  // The fields of the form, each after its parent. The trees are walked without recursion, so
  // that a form of any depth comes along whole; a field met again is not walked again.
  static std::vector<FieldNode> WalkFieldTrees(
      const CPdfArray& fields, const std::unordered_set<CPdfIndirectObject*>& shown) {
    std::vector<FieldNode> nodes;
    std::unordered_set<CPdfIndirectObject*> met;
    std::vector<std::pair<CPdfIndirectObject*, size_t>> pending;
    const auto push_all = [&](const CPdfArray& list, size_t parent) {
      for (auto kid = list.rbegin(); kid != list.rend(); ++kid)
        pending.emplace_back(kid->AsDictionary() ? kid->AsObject() : nullptr, parent);
    };
    push_all(fields, kNoParent);
    while (!pending.empty()) {
      const auto [field, parent] = pending.back();
      pending.pop_back();
      if (!field) continue;
      if (shown.contains(field)) {
        for (size_t up = parent; up != kNoParent && !nodes[up].shows; up = nodes[up].parent)
          nodes[up].shows = true;
        continue;
      }
      if (Pdf_IsAnnotation(field) || !met.insert(field).second) continue;
      nodes.push_back({field, parent});
      if (const CPdfArray* kids = field->Dictionary()->Get("Kids").AsArray())
        push_all(*kids, nodes.size() - 1);
    }
    return nodes;
  }

  // A field keeps the widgets that came along, and no place for those that did not.
  void DropMissingKids(const CPdfImporter& importer) {
    for (CPdfIndirectObject* part : page_parts_) {
      CPdfIndirectObject* copy = importer.CloneOf(part);
      CPdfArray* kids =
          copy && copy->Dictionary() ? copy->Dictionary()->Get("Kids").AsArray() : nullptr;
      if (!kids) continue;
      std::erase_if(*kids, [](const CPdfObject& kid) { return kid.IsNull(); });
      if (kids->empty()) copy->Dictionary()->Remove("Kids");
    }
  }

  // So that actions copied later, such as those of bookmarks, lead to the pages, annotations and
  // fields that are in the document. An annotation that was taken off its page is on none.
  void NoteCopies(const CPdfImporter& importer) {
    std::unordered_set<CPdfIndirectObject*> shown;
    for (const Use& use : uses_) {
      const CPdfArray* annotations = use.copy->Dictionary()->Get("Annots").AsArray();
      if (!annotations) continue;
      for (const CPdfObject& annotation : *annotations) shown.insert(annotation.GetReference());
    }
    target_.PlacedImporterFor(source_).Adopt(importer, [&](CPdfIndirectObject* copy) {
      return !Pdf_IsAnnotation(copy) || shown.contains(copy);
    });
  }

  // Shares everything with the page but its form widgets.
  Page Duplicate(Page page) {
    const Page duplicate = target_.Pdf().NewObject(page->Value());
    if (!form_ || !duplicate->Dictionary()->Has("Annots")) return duplicate;
    for (CPdfObject& annotation : Pdf_GetOwnArray(*duplicate->Dictionary(), "Annots")) {
      std::vector<CPdfIndirectObject*> copies;
      if (annotation.AsObject() && annotation.AsDictionary() &&
          Pdf_IsFormField(*annotation.AsDictionary()) &&
          Err_Succeeded(CPdfFieldMerger(&target_.Pdf(), form_)
                            .AddWidgetCopies(annotation.AsObject(), 1, &copies))) {
        copies.front()->Dictionary()->SetReference("P", duplicate);
        annotation = CPdfObject::Reference(copies.front());
      }
    }
    return duplicate;
  }

  ErrCode InsertIntoTree(Page page, size_t index) {
    std::vector<Page>& pages = *target_pages_;
    const Page neighbour = pages.empty() ? nullptr : pages[index == 0 ? 0 : index - 1];
    CPdfIndirectObject* parent = neighbour
                                     ? Pdf_DictGetReferenced(*neighbour->Dictionary(), "Parent")
                                     : Pdf_DictGetReferenced(*target_.Pdf().Catalog(), "Pages");
    CPdfArray* kids = parent ? parent->Dictionary()->Get("Kids").AsArray() : nullptr;
    if (!kids) return kErrEditBadPage;
    auto place = kids->begin();
    if (index > 0) {
      const auto found = std::find_if(kids->rbegin(), kids->rend(), [&](const CPdfObject& kid) {
        return kid.AsObject() == neighbour;
      });
      if (found == kids->rend()) return kErrEditBadPage;
      place = found.base();
    }
    kids->insert(place, CPdfObject::Reference(page));
    pages.insert(pages.begin() + static_cast<ptrdiff_t>(index), page);

    CPdfDictionary& dictionary = *page->Dictionary();
    dictionary.Set("Type", CPdfObject::Name("Page"));
    dictionary.SetReference("Parent", parent);
    for (CPdfDictionary* node : Pdf_GetLineage(parent->Dictionary())) {
      const int64_t count = ClampCast<int32_t>(node->Get("Count").AsInteger().value_or(0));
      node->Set("Count", CPdfObject::Integer(count + 1));
      // The page must inherit nothing from its new tree.
      if (node->Has("Rotate") && !dictionary.Has("Rotate"))
        dictionary.Set("Rotate", CPdfObject::Integer(0));
      if (node->Has("CropBox") && !dictionary.Has("CropBox"))
        dictionary.Set("CropBox", dictionary.Get("MediaBox"));
    }
    return kOk;
  }

  CPdfEditDocument& source_;
  CPdfEditDocument& target_;
  CPdfDestResolver* source_resolver_ = nullptr;
  std::vector<Page>* source_pages_ = nullptr;
  std::vector<Page>* target_pages_ = nullptr;
  std::vector<Use> uses_;
  std::unordered_set<Page> selected_;
  std::unordered_set<Page> page_parts_;
  std::vector<CPdfIndirectObject*> fields_without_widgets_;
  CPdfIndirectObject* form_ = nullptr;
  bool takes_over_;
  std::unordered_set<CPdfIndirectObject*> read_later_;
};

}  // namespace

ErrCode PDFE_MergeDocument(CPdfEditDocument* source, CPdfEditDocument* target,
                           std::span<const PageRangeRecord> ranges, EditMergeSource use) {
  if (!target || target == source || ranges.empty()) return kErrEditInvalidArgument;
  if (!target->IsOpen() && !target->IsEmpty()) return kErrEditNotRead;
  return Edt_WithOpenDocument(source,
                              [&] { return CDocumentMerger(*source, *target, use).Run(ranges); });
}
