#include "pdf/edit/navigation/link_fixer.h"

#include <algorithm>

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

void AppendActions(const CPdfObject& value, std::vector<CPdfObject>* actions) {
  if (const CPdfArray* array = value.AsArray()) {
    for (const CPdfObject& element : *array) actions->push_back(element);
  } else if (!value.IsNull()) {
    actions->push_back(value);
  }
}

CPdfObject ChainOf(std::vector<CPdfObject> actions) {
  if (actions.empty()) return CPdfObject::Null();
  if (actions.size() == 1) return std::move(actions.front());
  return CPdfArray(std::make_move_iterator(actions.begin()),
                   std::make_move_iterator(actions.end()));
}

}  // namespace

// Each chain is settled before the chains of the actions kept in it, so that no recursion is
// needed at any length. Only an object of its own can be met again.
void Pdf_DropDeadActions(CPdfObject& chain, const std::function<bool(CPdfDictionary&)>& is_dead) {
  std::unordered_set<const CPdfIndirectObject*> met;
  for (std::vector<CPdfObject*> pending = {&chain}; !pending.empty();) {
    CPdfObject& slot = *pending.back();
    pending.pop_back();
    std::vector<CPdfObject> waiting;
    AppendActions(slot, &waiting);
    std::ranges::reverse(waiting);
    std::vector<CPdfObject> kept;
    std::vector<bool> settles;
    bool dropped = false;
    while (!waiting.empty()) {
      CPdfObject action = std::move(waiting.back());
      waiting.pop_back();
      CPdfDictionary* dictionary = action.AsDictionary();
      if (!dictionary) {
        dropped = true;
        continue;
      }
      const CPdfIndirectObject* object = action.GetReference();
      if (object && !met.insert(object).second) {
        kept.push_back(std::move(action));
        settles.push_back(false);
      } else if (!is_dead(*dictionary)) {
        kept.push_back(std::move(action));
        settles.push_back(true);
      } else {
        dropped = true;
        std::vector<CPdfObject> after;
        AppendActions(dictionary->Get("Next"), &after);
        waiting.insert(waiting.end(), std::make_move_iterator(after.rbegin()),
                       std::make_move_iterator(after.rend()));
      }
    }
    // A chain that loses nothing is left as it was written.
    if (dropped) slot = ChainOf(std::move(kept));
    CPdfArray* array = slot.AsArray();
    for (size_t i = 0; i < settles.size(); ++i) {
      CPdfDictionary* action = (array ? (*array)[i] : slot).AsDictionary();
      if (!settles[i] || !action) continue;
      if (CPdfObject* next = action->Find("Next")) pending.push_back(next);
    }
  }
}

bool Pdf_DropDeadActions(CPdfDictionary& holder, std::string_view key,
                         const std::function<bool(CPdfDictionary&)>& is_dead) {
  CPdfObject chain = holder.Get(key);
  Pdf_DropDeadActions(chain, is_dead);
  std::vector<CPdfObject> actions;
  AppendActions(chain, &actions);
  if (actions.empty() || !actions.front().AsDictionary()) {
    holder.Remove(key);
    return false;
  }
  if (actions.size() > 1) {
    CPdfDictionary& first = *actions.front().AsDictionary();
    std::vector<CPdfObject> after;
    AppendActions(first.Get("Next"), &after);
    after.insert(after.end(), std::make_move_iterator(actions.begin() + 1),
                 std::make_move_iterator(actions.end()));
    first.Set("Next", ChainOf(std::move(after)));
  }
  holder.Set(key, std::move(actions.front()));
  return true;
}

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
  if (policy_ != Policy::kLeave) {
    return Pdf_DropDeadActions(holder, key, [&](CPdfDictionary& link) {
      return IsJump(link) && !FixDestination(link, "D");
    });
  }
  const bool is_alive = !IsJump(*action) || FixDestination(*action, "D") || action->Has("Next");
  WalkDictionaries(action->Get("Next"), {"Next"}, [&](CPdfDictionary& next) {
    if (IsJump(next)) FixDestination(next, "D");
  });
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
