#include "pdf/objects/forms/field_merger.h"

#include <set>
#include <unordered_set>

#include "base/text/string_util.h"
#include "pdf/objects/parser/lexer.h"

namespace {

using NameSet = std::set<std::string, std::less<>>;
using RenameMap = std::map<std::string, std::string, std::less<>>;

// Calls `visit` for each field once; `is_top` is set down to the first named field on each path.
void WalkFields(const CPdfArray& fields,
                const std::function<void(CPdfDictionary&, bool is_top)>& visit) {
  std::unordered_set<const CPdfDictionary*> visited;
  for (std::vector pending = {std::pair(&fields, true)}; !pending.empty();) {
    const auto [kids, is_top] = pending.back();
    pending.pop_back();
    for (const CPdfObject& kid : *kids) {
      CPdfDictionary* field = kid.AsDictionary();
      if (!field || !visited.insert(field).second) continue;
      visit(*field, is_top);
      if (const CPdfArray* below = field->Get("Kids").AsArray())
        pending.emplace_back(below, is_top && !field->Has("T"));
    }
  }
}

void CollectTopNames(const CPdfArray& fields, NameSet* names) {
  // Only the top level is entered, so that joining a long row of forms stays linear.
  for (const CPdfObject& element : fields) {
    const CPdfDictionary* field = element.AsDictionary();
    if (field && field->Get("T").AsString()) {
      names->insert(CPdfString::FromText(field->Get("T").AsString()->GetText()).Data());
    } else if (const CPdfArray* kids = field ? field->Get("Kids").AsArray() : nullptr) {
      WalkFields(*kids, [&](CPdfDictionary& kid, bool is_top) {
        const CPdfString* name = kid.Get("T").AsString();
        if (is_top && name) names->insert(CPdfString::FromText(name->GetText()).Data());
      });
    }
  }
}

NameSet CollectResourceNames(const CPdfDictionary& form) {
  NameSet names;
  const CPdfDictionary* resources = form.Get("DR").AsDictionary();
  if (!resources) return names;
  for (const CPdfDictEntry& category : *resources) {
    if (!category.value.AsDictionary()) continue;
    for (const CPdfDictEntry& entry : *category.value.AsDictionary()) names.insert(entry.key);
  }
  return names;
}

// Adds the name to those that are taken.
std::string MakeUniqueName(std::string_view stem, NameSet* taken) {
  for (size_t n = 0;; ++n) {
    const auto [name, is_new] = taken->insert(std::string(stem) + "-" + std::to_string(n));
    if (is_new) return *name;
  }
}

RenameMap BuildRenameMap(const CPdfDictionary& source, const CPdfDictionary& target) {
  const NameSet ours = CollectResourceNames(source);
  const NameSet theirs = CollectResourceNames(target);
  NameSet taken = theirs;
  taken.insert(ours.begin(), ours.end());
  RenameMap renames;
  for (const std::string& name : ours) {
    if (theirs.contains(name)) renames[name] = MakeUniqueName(name, &taken);
  }
  return renames;
}

// A new name only adds to the old one, so the token keeps its own spelling.
void RenameInAppearance(CPdfDictionary& holder, const RenameMap& renames) {
  const CPdfString* appearance = holder.Get("DA").AsString();
  if (!appearance || renames.empty()) return;
  const std::string& text = appearance->Data();
  std::string renamed;
  size_t copied = 0;
  CPdfLexer lexer(AsBytes(text));
  for (PdfToken token; Err_Succeeded(lexer.NextObject(&token));) {
    const auto rename = renames.find(token.value.AsName().value_or(""));
    if (rename == renames.end()) continue;
    renamed += text.substr(copied, lexer.Position() - copied) +
               rename->second.substr(rename->first.size());
    copied = lexer.Position();
  }
  holder.Set("DA", CPdfString(renamed + text.substr(copied)));
}

void MergeResources(const CPdfDictionary& source, CPdfDictionary& target,
                    const RenameMap& renames) {
  for (const auto& [category, value] : source) {
    if (!value.AsDictionary()) continue;
    CPdfDictionary& merged = target.EnsureDictionary(category);
    if (&merged == value.AsDictionary()) continue;
    for (const auto& [name, resource] : *value.AsDictionary()) {
      merged.Set(renames.contains(name) ? renames.at(name) : name, resource);
    }
  }
}

// Inserts ASCII text at the places that `find_places` names, in the string's own encoding.
template <typename FindPlaces>
CPdfString InsertText(const CPdfString& string, std::string_view inserted, FindPlaces find_places) {
  const ByteSpan bytes = AsBytes(string.Data());
  WString text = string.IsUtf16() ? string.GetText() : WString(bytes.begin(), bytes.end());
  const std::vector<size_t> places = find_places(text);
  for (auto place = places.rbegin(); place != places.rend(); ++place) {
    text.insert(text.begin() + *place, inserted.begin(), inserted.end());
  }
  return string.IsUtf16() ? CPdfString::FromText(text)
                          : CPdfString(std::string(text.begin(), text.end()));
}

// The starts of the literal first arguments of getField.
std::vector<size_t> FindFieldNames(WStringView script) {
  constexpr WStringView kCall = W("getField");
  constexpr WStringView kBlanks = W(" \t\r\n");
  std::vector<size_t> places;
  for (size_t at = 0; (at = script.find(kCall, at)) != script.npos;) {
    at = script.find_first_not_of(kBlanks, at + kCall.size());
    if (at == script.npos || script[at] != '(') continue;
    at = script.find_first_not_of(kBlanks, at + 1);
    if (at != script.npos && (script[at] == '"' || script[at] == '\'')) places.push_back(++at);
  }
  return places;
}

void CollectActions(const CPdfDictionary& field, std::unordered_set<CPdfDictionary*>* actions) {
  actions->insert(field.Get("A").AsDictionary());
  for (const CPdfDictionary* holder :
       {&field, static_cast<const CPdfDictionary*>(field.Get("P").AsDictionary())}) {
    const CPdfDictionary* triggers = holder ? holder->Get("AA").AsDictionary() : nullptr;
    if (!triggers) continue;
    for (const CPdfDictEntry& trigger : *triggers) actions->insert(trigger.value.AsDictionary());
  }
  actions->erase(nullptr);
}

}  // namespace

void Pdf_PrefixActionFieldNames(CPdfDictionary& action, std::string_view prefix) {
  const auto type = action.Get("S").AsName();
  if (const CPdfString* script = action.Get("JS").AsString(); script && type == "JavaScript") {
    action.Set("JS", InsertText(*script, prefix, FindFieldNames));
    return;
  }
  CPdfArray* fields = action.Get("Fields").AsArray();
  if (!fields || (type != "SubmitForm" && type != "ResetForm")) return;
  for (CPdfObject& field : *fields) {
    if (field.AsString())
      field =
          InsertText(*field.AsString(), prefix, [](WStringView) { return std::vector<size_t>{0}; });
  }
}

bool Pdf_IsFormField(const CPdfDictionary& annotation) {
  // A pop-up annotation has a Parent too.
  return annotation.Get("FT").AsName() ||
         (annotation.Get("Parent").GetReference() && annotation.Get("Subtype").AsName() != "Popup");
}

ErrCode CPdfFieldMerger::GetFields(CPdfArray** fields) const {
  *fields = acro_form_->Dictionary() ? acro_form_->Dictionary()->Get("Fields").AsArray() : nullptr;
  return *fields ? kOk : kErrPdfBadAcroForm;
}

ErrCode CPdfFieldMerger::AddDocumentFields(std::string* prefix) {
  CPdfDictionary* catalog = document_->Catalog();
  if (!catalog) return kErrPdfInvalidArgument;
  CPdfDictionary* target = catalog->Get("AcroForm").AsDictionary();
  const CPdfArray* target_fields = target ? target->Get("Fields").AsArray() : nullptr;
  if (prefix) prefix->clear();
  if (target_fields && !target_fields->empty()) return MergeInto(*target, prefix);
  catalog->SetReference("AcroForm", acro_form_);
  return kOk;
}

ErrCode CPdfFieldMerger::MergeInto(CPdfDictionary& target, std::string* prefix) {
  CPdfArray* fields = nullptr;
  RETURN_IF_FAILED(GetFields(&fields));
  CPdfDictionary& form = *acro_form_->Dictionary();
  CPdfArray& target_fields = target.EnsureArray("Fields");

  const RenameMap renames = BuildRenameMap(form, target);
  std::unordered_set<CPdfDictionary*> actions;
  WalkFields(*fields, [&](CPdfDictionary& field, bool) {
    CollectActions(field, &actions);
    RenameInAppearance(field, renames);
  });
  RenameInAppearance(form, renames);

  NameSet top_names;
  CollectTopNames(*fields, &top_names);
  CollectTopNames(target_fields, &top_names);
  const std::string name = MakeUniqueName("Merged", &top_names);
  CPdfIndirectObject* parent = document_->NewObject(CPdfDictionary{{"T", CPdfString(name)}});
  if (form.Has("DA")) parent->Dictionary()->Set("DA", form.Get("DA"));
  CPdfArray& kids = parent->Dictionary()->EnsureArray("Kids");
  for (const CPdfObject& field : *fields) {
    if (field.AsDictionary()) kids.push_back(field);
  }
  for (const CPdfObject& kid : kids) kid.AsDictionary()->SetReference("Parent", parent);
  target_fields.push_back(CPdfObject::Reference(parent));

  for (CPdfDictionary* action : actions) Pdf_PrefixActionFieldNames(*action, name + ".");
  if (prefix) *prefix = name + ".";
  if (const CPdfDictionary* resources = form.Get("DR").AsDictionary()) {
    MergeResources(CPdfDictionary(*resources), target.EnsureDictionary("DR"), renames);
  }
  return kOk;
}

ErrCode CPdfFieldMerger::AddWidgetCopies(CPdfIndirectObject* widget, size_t count,
                                         std::vector<CPdfIndirectObject*>* copies) {
  CPdfDictionary* field = widget->Dictionary();
  if (!field) return kErrPdfBadField;
  CPdfArray* siblings = nullptr;
  RETURN_IF_FAILED(GetFields(&siblings));
  const CPdfDictionary* parent = field->Get("Parent").AsDictionary();
  if (parent) siblings = parent->Get("Kids").AsArray();
  if (!siblings || siblings->FindReference(widget) == siblings->end()) return kErrPdfBadField;

  // A widget that is its own field first gets a parent to share with its copies.
  if (!parent || field->Has("T")) {
    CPdfDictionary shared = {{"Kids", CPdfArray{CPdfObject::Reference(widget)}}};
    for (const std::string_view key : {"T", "Ff", "FT", "V", "DA", "TU", "Parent"}) {
      if (field->Has(key)) shared.Set(key, field->Get(key));
      if (key != "Ff" && key != "FT") field->Remove(key);
    }
    CPdfIndirectObject* new_parent = document_->NewObject(std::move(shared));
    field->SetReference("Parent", new_parent);
    *siblings->FindReference(widget) = CPdfObject::Reference(new_parent);
    siblings = &new_parent->Dictionary()->EnsureArray("Kids");
  }
  for (size_t i = 0; i < count; ++i) {
    copies->push_back(document_->NewObject(*field));
    siblings->push_back(CPdfObject::Reference(copies->back()));
  }
  return kOk;
}
