#include "pdf/edit/merge/catalog_merge.h"

#include <unordered_set>

#include "pdf/edit/document/object_util.h"

namespace {

constexpr int kMaxOrderDepth = 32;

using ObjectSet = std::unordered_set<const void*>;

// References to the copies of a list's elements, also in nested lists. Those in `met` are left out.
CPdfArray ImportedReferences(const CPdfObject& list, const CPdfImporter& importer, ObjectSet* met,
                             int depth = 0) {
  CPdfArray copies;
  if (!list.AsArray() || depth == kMaxOrderDepth || !met->insert(list.AsArray()).second)
    return copies;
  for (const CPdfObject& element : *list.AsArray()) {
    if (CPdfArray nested = ImportedReferences(element, importer, met, depth + 1); !nested.empty()) {
      // A leading string labels the group.
      if (const CPdfString* label = element.AsArray()->front().AsString())
        nested.insert(nested.begin(), *label);
      copies.push_back(std::move(nested));
    } else if (CPdfIndirectObject* clone = importer.CloneOf(element.GetReference());
               clone && met->insert(clone).second) {
      copies.push_back(CPdfObject::Reference(clone));
    }
  }
  return copies;
}

CPdfArray ImportedReferences(const CPdfObject& list, const CPdfImporter& importer,
                             ObjectSet left_out = {}) {
  return ImportedReferences(list, importer, &left_out);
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
  CPdfArray fields = original ? ImportedReferences(original->Get("Fields"), importer) : CPdfArray();
  if (fields.empty()) return kOk;

  CPdfDictionary copy = {{"Fields", std::move(fields)}};
  Append(copy, "CO", ImportedReferences(original->Get("CO"), importer));
  for (const auto& [key, value] : *original) {
    if (key != "Fields" && key != "CO")
      RETURN_IF_FAILED(importer.ImportValue(value, &copy.Set(key, {})));
  }
  *form = target.NewObject(std::move(copy));
  return kOk;
}

void Pdf_MergeThreads(CPdfDocument& source, CPdfDocument& target, const CPdfImporter& importer) {
  CPdfArray threads = ImportedReferences(source.Catalog()->Get("Threads"), importer);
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
  if (!from || ImportedReferences(from->Get("OCGs"), importer).empty()) return;
  CPdfDictionary& to = target.Catalog()->EnsureDictionary("OCProperties");
  const ObjectSet known = ReferencesIn(to.Get("OCGs"));
  Append(to, "OCGs", ImportedReferences(from->Get("OCGs"), importer, known));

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
    Append(merged, key, ImportedReferences(defaults->Get(key), importer, known));
  }
  if (StartsOff(*defaults) == StartsOff(merged)) return;
  ObjectSet listed = known;
  for (const std::string_view key : {"ON", "OFF"}) listed.merge(ReferencesIn(merged.Get(key)));
  Append(merged, StartsOff(*defaults) ? "OFF" : "ON",
         ImportedReferences(from->Get("OCGs"), importer, listed));
}
