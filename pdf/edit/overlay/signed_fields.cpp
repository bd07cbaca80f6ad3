#include <unordered_set>

#include "pdf/edit/document/edit_document.h"
#include "pdf/edit/pdfe_overlay.h"

namespace {

// A field's kind and value may come from its parents; its full name joins the partial names of
// the path down to it with periods.
struct PendingField {
  const CPdfObject* object;
  WString parent_name;
  bool is_signature;  // inherited
};

void CollectSignedFields(const CPdfArray& top, std::vector<WString>* names) {
  std::unordered_set<const CPdfDictionary*> visited;
  std::vector<PendingField> pending;
  for (auto it = top.rbegin(); it != top.rend(); ++it) pending.push_back({&*it, {}, false});
  while (!pending.empty()) {
    const PendingField item = pending.back();
    pending.pop_back();
    const CPdfDictionary* field = item.object->AsDictionary();
    if (!field || !visited.insert(field).second) continue;
    WString name = item.parent_name;
    if (const CPdfString* partial = field->Get("T").AsString()) {
      if (!name.empty()) name += '.';
      name += partial->GetText();
    }
    const std::optional<std::string_view> kind = field->Get("FT").AsName();
    const bool is_signature = kind ? *kind == "Sig" : item.is_signature;
    if (const CPdfArray* kids = field->Get("Kids").AsArray()) {
      for (auto it = kids->rbegin(); it != kids->rend(); ++it)
        pending.push_back({&*it, name, is_signature});
    }
    // A signed field holds the signature dictionary as its value; widgets below it hold none.
    if (is_signature && field->Get("V").AsDictionary() && !name.empty()) names->push_back(name);
  }
}

}  // namespace

ErrCode PDFE_ListSignedFields(CPdfEditDocument* document, std::vector<WString>* names) {
  if (!names) return kErrEditInvalidArgument;
  names->clear();
  return Edt_WithOpenDocument(document, [&] {
    const CPdfDictionary* catalog = document->Pdf().Catalog();
    const CPdfDictionary* form = catalog ? catalog->Get("AcroForm").AsDictionary() : nullptr;
    const CPdfArray* fields = form ? form->Get("Fields").AsArray() : nullptr;
    if (fields) CollectSignedFields(*fields, names);
    return kOk;
  });
}
