#include "pdf/objects/model/dictionary.h"

#include <algorithm>

#include "pdf/objects/model/array.h"

namespace {

constexpr size_t kMostEntriesToInsert = 16;

bool KeyBefore(std::string_view first, std::string_view second) {
  return first.size() != second.size() ? first.size() < second.size() : first < second;
}

}  // namespace

CPdfDictionary::CPdfDictionary(std::vector<CPdfDictEntry> entries) {
  if (entries.size() > kMostEntriesToInsert) {
    std::ranges::stable_sort(entries, KeyBefore, &CPdfDictEntry::key);
  }
  entries_.reserve(entries.size());
  for (CPdfDictEntry& entry : entries) Set(entry.key, std::move(entry.value));
}

size_t CPdfDictionary::Search(std::string_view key) const {
  return std::ranges::lower_bound(entries_, key, KeyBefore, &CPdfDictEntry::key) - entries_.begin();
}

CPdfObject* CPdfDictionary::Find(std::string_view key) {
  const size_t index = Search(key);
  return Holds(index, key) ? &entries_[index].value : nullptr;
}

const CPdfObject& CPdfDictionary::Get(std::string_view key) const {
  const size_t index = Search(key);
  return Holds(index, key) ? entries_[index].value : Pdf_MissingValue();
}

CPdfObject& CPdfDictionary::Set(std::string_view key, CPdfObject value) {
  const size_t index = Search(key);
  if (Holds(index, key)) return entries_[index].value = std::move(value);
  return entries_.insert(entries_.begin() + index, {std::string(key), std::move(value)})->value;
}

void CPdfDictionary::SetReference(std::string_view key, CPdfIndirectObject* target) {
  if (target) {
    Set(key, CPdfObject::Reference(target));
  } else {
    Remove(key);
  }
}

void CPdfDictionary::Remove(std::string_view key) {
  const size_t index = Search(key);
  if (Holds(index, key)) entries_.erase(entries_.begin() + index);
}

void CPdfDictionary::Merge(const CPdfDictionary& other) {
  for (const auto& [key, value] : other) Set(key, value);
}

CPdfArray& CPdfDictionary::EnsureArray(std::string_view key) {
  CPdfArray* array = Get(key).AsArray();
  return array ? *array : *Set(key, CPdfArray()).AsArray();
}

CPdfDictionary& CPdfDictionary::EnsureDictionary(std::string_view key) {
  CPdfDictionary* dictionary = Get(key).AsDictionary();
  return dictionary ? *dictionary : *Set(key, CPdfDictionary()).AsDictionary();
}

bool CPdfDictionary::Equals(const CPdfDictionary& other) const {
  return std::ranges::equal(entries_, other.entries_, [](const auto& first, const auto& second) {
    return first.key == second.key && first.value.Equals(second.value);
  });
}

// Direct values only: a reader asks while it loads the object that holds them.
bool Pdf_IsSignatureDictionary(const CPdfDictionary& dictionary) {
  const CPdfObject& type = dictionary.Get("Type");
  const bool typed = type.Kind() == PdfObjectKind::kName
                         ? type.AsName() == "Sig" || type.AsName() == "DocTimeStamp"
                         : type.IsNull();
  return typed && dictionary.Get("Contents").Kind() == PdfObjectKind::kString &&
         dictionary.Get("ByteRange").Kind() == PdfObjectKind::kArray;
}
