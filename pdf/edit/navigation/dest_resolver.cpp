#include "pdf/edit/navigation/dest_resolver.h"

#include <algorithm>

namespace {

// Ends a name whose value leads back to itself.
constexpr int kMaxIndirections = 16;

}  // namespace

std::optional<CPdfArray> CPdfDestResolver::Resolve(const CPdfObject& destination) {
  const CPdfObject* value = &destination;
  for (int steps = 0; steps < kMaxIndirections && !value->AsArray(); ++steps) {
    if (const auto name = value->AsNameOrString()) {
      const auto entry = Names().find(*name);
      value = entry == Names().end() ? &Pdf_MissingValue() : &entry->second;
    } else if (const CPdfDictionary* dictionary = value->AsDictionary()) {
      value = &dictionary->Get("D");
    }
  }
  if (!value->AsArray() || value->AsArray()->size() < 2) return std::nullopt;

  CPdfArray array = *value->AsArray();
  CPdfIndirectObject* page = array[0].AsDictionary() ? array[0].AsObject() : nullptr;
  if (const auto index = array[0].AsInteger();
      index && *index < std::ssize(*pages_) && !pages_->empty()) {
    page = (*pages_)[std::max<int64_t>(*index, 0)];
  }
  if (!page) return std::nullopt;
  array[0] = CPdfObject::Reference(page);
  return array;
}

std::optional<uint32_t> CPdfDestResolver::GetPageIndex(CPdfIndirectObject* page) {
  if (page_indexes_.empty()) {
    for (uint32_t i = 0; i < pages_->size(); ++i) page_indexes_.emplace((*pages_)[i], i);
  }
  const auto entry = page_indexes_.find(page);
  return entry == page_indexes_.end() ? std::nullopt : std::optional(entry->second);
}

std::vector<const CPdfObject*> CPdfDestResolver::NamedValues() {
  std::vector<const CPdfObject*> values;
  for (const auto& [name, value] : Names()) values.push_back(&value);
  return values;
}

const CPdfDestResolver::NameTable& CPdfDestResolver::Names() {
  if (!names_) {
    PdfNameMap found;
    document_->CollectNames("Dests", &found);
    names_.emplace();
    for (const auto& [name, value] : found) names_->emplace_hint(names_->end(), name, *value);
  }
  return *names_;
}
