#include "pdf/edit/navigation/link_fixer.h"

#include "pdf/edit/document/edit_document.h"

namespace {

// Visits each dictionary once that the branch entries lead to, singly or in arrays.
void WalkDictionaries(const CPdfObject& root, std::initializer_list<std::string_view> branches,
                      const std::function<void(CPdfDictionary&)>& visit) {
  std::unordered_set<CPdfDictionary*> met;
  std::vector<CPdfDictionary*> pending;
  const auto add = [&](const CPdfObject& value) {
    const CPdfArray* array = value.AsArray();
    for (const CPdfObject& element :
         array ? std::span<const CPdfObject>(*array) : std::span(&value, 1)) {
      if (element.AsDictionary() && met.insert(element.AsDictionary()).second)
        pending.push_back(element.AsDictionary());
    }
  };
  // A visit may replace values, so a dictionary's branches are read only after it.
  for (add(root); !pending.empty();) {
    CPdfDictionary& dictionary = *pending.back();
    pending.pop_back();
    visit(dictionary);
    for (const std::string_view branch : branches) add(dictionary.Get(branch));
  }
}

bool IsJump(const CPdfDictionary& action) { return action.Get("S").AsName() == "GoTo"; }

}  // namespace

bool CPdfLinkFixer::FixDestination(CPdfDictionary& holder, std::string_view key) {
  std::optional<CPdfArray> destination = resolver_->Resolve(holder.Get(key));
  if (destination && (!is_wanted_ || is_wanted_(destination->front().GetReference()))) {
    holder.Set(key, std::move(*destination));
    return true;
  }
  if (policy_ != Policy::kLeave) holder.Remove(key);
  return false;
}

bool CPdfLinkFixer::FixAction(CPdfDictionary& holder, std::string_view key) {
  CPdfDictionary* action = holder.Get(key).AsDictionary();
  if (!action) return true;
  const bool is_alive = !IsJump(*action) || FixDestination(*action, "D") || action->Has("Next");
  WalkDictionaries(action->Get("Next"), {"Next"}, [&](CPdfDictionary& next) {
    if (IsJump(next)) FixDestination(next, "D");
  });
  if (!is_alive && policy_ != Policy::kLeave) holder.Remove(key);
  return is_alive;
}

void CPdfLinkFixer::FixTriggers(CPdfDictionary& holder) {
  CPdfDictionary* triggers = holder.Get("AA").AsDictionary();
  if (!triggers) return;
  std::vector<std::string> keys;
  for (const CPdfDictEntry& trigger : *triggers) keys.push_back(trigger.key);
  for (const std::string& key : keys) FixAction(*triggers, key);
  if (triggers->empty()) holder.Remove("AA");
}

bool CPdfLinkFixer::FixAnnotation(CPdfDictionary& annotation) {
  const bool has_destination = annotation.Has("Dest");
  const bool destination_alive = !has_destination || FixDestination(annotation, "Dest");
  const bool action_alive = FixAction(annotation, "A");
  FixTriggers(annotation);
  // A link that has both goes where its destination leads, and loses an action that leads
  // nowhere. Any other annotation is worth keeping for what it shows.
  return (destination_alive && (action_alive || has_destination)) ||
         annotation.Get("Subtype").AsName() != "Link";
}

void CPdfLinkFixer::FixPageAnnotations(CPdfDictionary& page) {
  FixTriggers(page);
  const CPdfArray* annotations = page.Get("Annots").AsArray();
  if (!annotations) return;
  CPdfArray kept;
  for (const CPdfObject& element : *annotations) {
    CPdfDictionary* annotation = element.AsDictionary();
    if (annotation && FixAnnotation(*annotation)) {
      if (policy_ == Policy::kRemove) kept.push_back(element);
    } else if (annotation && element.GetReference()) {
      dead_annotations_.insert(element.GetReference());
    }
  }
  if (policy_ != Policy::kRemove) return;
  if (kept.empty()) {
    page.Remove("Annots");
  } else if (kept.size() != annotations->size()) {
    page.Set("Annots", std::move(kept));
  }
}

void CPdfLinkFixer::FixTree(const CPdfObject& root,
                            std::initializer_list<std::string_view> branches) {
  WalkDictionaries(root, branches, [&](CPdfDictionary& node) { FixAnnotation(node); });
}

void CPdfLinkFixer::FixCatalog(CPdfDictionary& catalog) {
  FixTriggers(catalog);
  if (catalog.Get("OpenAction").AsDictionary()) {
    FixAction(catalog, "OpenAction");
  } else if (catalog.Has("OpenAction")) {
    FixDestination(catalog, "OpenAction");
  }
  FixTree(catalog.Get("Outlines"), {"First", "Next"});
  FixTree(catalog.Get("AcroForm"), {"Fields", "Kids"});
}

ErrCode PDFE_OptimizeDestinations(CPdfEditDocument* document) {
  return Edt_WithOpenDocument(document, [&] {
    CPdfDestResolver* resolver = nullptr;
    std::vector<CPdfIndirectObject*>* pages = nullptr;
    RETURN_IF_FAILED(document->GetDestResolver(&resolver));
    RETURN_IF_FAILED(document->LoadPageList(&pages));
    CPdfDictionary& catalog = *document->Pdf().Catalog();
    if (resolver->HasNames()) {
      CPdfLinkFixer fixer(resolver, CPdfLinkFixer::Policy::kClear);
      for (CPdfIndirectObject* page : *pages) fixer.FixPageAnnotations(*page->Dictionary());
      fixer.FixCatalog(catalog);
    }
    catalog.Remove("Dests");
    if (CPdfDictionary* trees = catalog.Get("Names").AsDictionary()) {
      trees->Remove("Dests");
      if (trees->empty()) catalog.Remove("Names");
    }
    document->ReleaseDerived();
    return kOk;
  });
}
