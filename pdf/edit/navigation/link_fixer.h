#pragma once

#include <unordered_set>

#include "pdf/edit/navigation/dest_resolver.h"

// Takes each action of a chain (the value of an action's Next, or a whole action) for which
// `is_dead` holds out of it, with the actions after it taking its place, so that the rest of the
// chain runs in its order. Leaves `chain` null when nothing is left. An action met twice is looked
// at once.
void Pdf_DropDeadActions(CPdfObject& chain, const std::function<bool(CPdfDictionary&)>& is_dead);

// The same for the action that `holder` has under `key`, which stays a single action: where the
// first left is followed by others, they come after the chain of that one. Answers whether any is
// left; the key is removed when none is.
bool Pdf_DropDeadActions(CPdfDictionary& holder, std::string_view key,
                         const std::function<bool(CPdfDictionary&)>& is_dead);

// Makes the destinations of annotations, actions and bookmarks explicit, and deals with the dead
// ones: those that lead nowhere, or to a page that is not wanted.
class CPdfLinkFixer {
 public:
  enum class Policy {
    kLeave,   // in a source: only report the annotations that are dead
    kClear,   // take the dead destination or action away
    kRemove,  // also take dead annotations off their page
  };
  using PageTest = std::function<bool(CPdfIndirectObject*)>;

  CPdfLinkFixer(CPdfDestResolver* resolver, Policy policy, PageTest is_wanted = {})
      : resolver_(resolver), policy_(policy), is_wanted_(std::move(is_wanted)) {}

  void FixPageAnnotations(CPdfDictionary& page);
  // Its triggers, open action, bookmarks and form fields.
  void FixCatalog(CPdfDictionary& catalog);
  // The action under `key` and the chain after it. Answers whether the action is alive.
  bool FixAction(CPdfDictionary& holder, std::string_view key);

  bool IsDead(CPdfIndirectObject* annotation) const {
    return dead_annotations_.contains(annotation);
  }

 private:
  // These answer whether the thing is alive.
  bool FixDestination(CPdfDictionary& holder, std::string_view key);
  bool FixAnnotation(CPdfDictionary& annotation);

  void FixTriggers(CPdfDictionary& holder);
  void FixTree(const CPdfObject& root, std::initializer_list<std::string_view> branches);

  CPdfDestResolver* resolver_;
  Policy policy_;
  PageTest is_wanted_;
  std::unordered_set<CPdfIndirectObject*> dead_annotations_;
};
