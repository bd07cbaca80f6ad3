#include "pdf/edit/merge/catalog_merge.h"

#include <unordered_set>

#include "pdf/edit/document/object_util.h"

namespace {

// Groups nested deeper than this within one object are written as objects of their own, so that
// no object of the output nests deeper than a reader allows, whatever the depth of the groups.
constexpr size_t kDirectNesting = 32;

using ObjectSet = std::unordered_set<const void*>;

struct OpenGroup {
  const CPdfArray* source;
  size_t next = 0;
  CPdfArray copies;
};

// References to the copies of a list's elements, also in nested lists of any depth, which are
// walked without recursion; a leading string labels a group. Those in `met` are left out, and a
// list met again is not walked again.
CPdfArray ImportedReferences(const CPdfObject& list, const CPdfImporter& importer,
                             CPdfDocument& target, ObjectSet* met) {
  if (!list.AsArray() || !met->insert(list.AsArray()).second) return {};
  std::vector<OpenGroup> open;
  open.push_back({list.AsArray()});
  for (;;) {
    OpenGroup& group = open.back();
    if (group.next < group.source->size()) {
      const CPdfObject& element = (*group.source)[group.next++];
      if (const CPdfArray* nested = element.AsArray()) {
        if (met->insert(nested).second) open.push_back({nested});
      } else if (CPdfIndirectObject* clone = importer.CloneOf(element.GetReference());
                 clone && met->insert(clone).second) {
        group.copies.push_back(CPdfObject::Reference(clone));
      }
      continue;
    }
    CPdfArray done = std::move(group.copies);
    const CPdfString* label = group.source->empty() ? nullptr : group.source->front().AsString();
    open.pop_back();
    if (open.empty()) return done;
    if (done.empty()) continue;
    if (label) done.insert(done.begin(), *label);
    open.back().copies.push_back(open.size() % kDirectNesting == 0
                                     ? CPdfObject::Reference(target.NewObject(std::move(done)))
                                     : CPdfObject(std::move(done)));
  }
}

CPdfArray ImportedReferences(const CPdfObject& list, const CPdfImporter& importer,
                             CPdfDocument& target, ObjectSet left_out = {}) {
  return ImportedReferences(list, importer, target, &left_out);
}

ObjectSet ReferencesIn(const CPdfObject& list) {
  ObjectSet objects;
  if (const CPdfArray* array = list.AsArray()) {
    for (const CPdfObject& element : *array) objects.insert(element.GetReference());
  }
  return objects;
}

void Append(CPdfDictionary& holder, std::string_view key, const CPdfArray& elements) {
  if (elements.empty()) return;
  CPdfArray& list = holder.EnsureArray(key);
  list.insert(list.end(), elements.begin(), elements.end());
}

// Joins the beads whose pages came along into a ring of their own. False when there are none.
bool RepairThreadBeads(CPdfDictionary& thread) {
  std::vector<CPdfIndirectObject*> kept;
  ObjectSet met;
  for (CPdfIndirectObject* bead = Pdf_DictGetReferenced(thread, "F");
       bead && met.insert(bead).second; bead = Pdf_DictGetReferenced(*bead->Dictionary(), "N")) {
    if (bead->Dictionary()->Has("P")) kept.push_back(bead);
  }
  for (size_t i = 0; i < kept.size(); ++i) {
    kept[i]->Dictionary()->SetReference("N", kept[(i + 1) % kept.size()]);
    kept[(i + 1) % kept.size()]->Dictionary()->SetReference("V", kept[i]);
  }
  thread.SetReference("F", kept.empty() ? nullptr : kept.front());
  return !kept.empty();
}

bool StartsOff(const CPdfDictionary& configuration) {
  return configuration.Get("BaseState").AsName() == "OFF";
}

}  // namespace

ErrCode Pdf_ImportAcroForm(CPdfDocument& source, CPdfDocument& target, CPdfImporter& importer,
                           CPdfIndirectObject** form) {
  *form = nullptr;
  const CPdfDictionary* original = source.Catalog()->Get("AcroForm").AsDictionary();
  CPdfArray fields =
      original ? ImportedReferences(original->Get("Fields"), importer, target) : CPdfArray();
  if (fields.empty()) return kOk;

  CPdfDictionary copy = {{"Fields", std::move(fields)}};
  Append(copy, "CO", ImportedReferences(original->Get("CO"), importer, target));
  for (const auto& [key, value] : *original) {
    if (key != "Fields" && key != "CO")
      RETURN_IF_FAILED(importer.ImportValue(value, &copy.Set(key, {})));
  }
  *form = target.NewObject(std::move(copy));
  return kOk;
}

void Pdf_MergeThreads(CPdfDocument& source, CPdfDocument& target, const CPdfImporter& importer) {
  CPdfArray threads = ImportedReferences(source.Catalog()->Get("Threads"), importer, target);
  std::erase_if(threads, [](const CPdfObject& thread) {
    return !thread.AsDictionary() || !RepairThreadBeads(*thread.AsDictionary());
  });
  if (threads.empty()) return;
  CPdfDictionary& catalog = *target.Catalog();
  if (!catalog.Get("Threads").AsArray())
    catalog.SetReference("Threads", target.NewObject(CPdfArray()));
  Append(catalog, "Threads", threads);
}

void Pdf_MergeOptionalContent(CPdfDocument& source, CPdfDocument& target,
                              const CPdfImporter& importer) {
  const CPdfDictionary* from = source.Catalog()->Get("OCProperties").AsDictionary();
  if (!from || ImportedReferences(from->Get("OCGs"), importer, target).empty()) return;
  CPdfDictionary& to = target.Catalog()->EnsureDictionary("OCProperties");
  const ObjectSet known = ReferencesIn(to.Get("OCGs"));
  Append(to, "OCGs", ImportedReferences(from->Get("OCGs"), importer, target, known));

  CPdfDictionary& merged = to.EnsureDictionary("D");
  const CPdfDictionary* defaults = from->Get("D").AsDictionary();
  if (!defaults) return;
  for (const std::string_view key : {"Name", "Creator", "BaseState", "ListMode"}) {
    // Another base state would switch the groups that the target has already.
    const bool is_free = !merged.Has(key) && (key != "BaseState" || known.empty());
    if (is_free && defaults->Get(key).AsNameOrString())
      merged.Set(key, defaults->Get(key).Direct());
  }
  for (const std::string_view key : {"ON", "OFF", "Order", "Locked"}) {
    Append(merged, key, ImportedReferences(defaults->Get(key), importer, target, known));
  }
  if (StartsOff(*defaults) == StartsOff(merged)) return;
  ObjectSet listed = known;
  for (const std::string_view key : {"ON", "OFF"}) listed.merge(ReferencesIn(merged.Get(key)));
  Append(merged, StartsOff(*defaults) ? "OFF" : "ON",
         ImportedReferences(from->Get("OCGs"), importer, target, listed));
}
