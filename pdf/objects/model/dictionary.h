#pragma once

#include "pdf/objects/model/object.h"

struct CPdfDictEntry {
  std::string key;
  CPdfObject value;
};

// Entries are sorted by the length of their keys first; saved files show that order. Adding or
// removing an entry moves the others.
class CPdfDictionary {
 public:
  CPdfDictionary() = default;
  // Takes entries in any order; of equal keys the last one stays.
  explicit CPdfDictionary(std::vector<CPdfDictEntry> entries);
  CPdfDictionary(std::initializer_list<CPdfDictEntry> entries)
      : CPdfDictionary(std::vector(entries)) {}

  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  // Null when there is no such entry.
  CPdfObject* Find(std::string_view key);
  // The missing value when there is no such entry.
  const CPdfObject& Get(std::string_view key) const;
  // An entry whose value is null counts as absent.
  bool Has(std::string_view key) const { return !Get(key).IsNull(); }

  CPdfObject& Set(std::string_view key, CPdfObject value);
  // A null target removes the entry.
  void SetReference(std::string_view key, CPdfIndirectObject* target);
  void Remove(std::string_view key);
  // The other's values win.
  void Merge(const CPdfDictionary& other);

  // The entry's container, also by reference; anything else is replaced with an empty one.
  CPdfArray& EnsureArray(std::string_view key);
  CPdfDictionary& EnsureDictionary(std::string_view key);

  bool Equals(const CPdfDictionary& other) const;

 private:
  // Where the key is, or belongs.
  size_t Search(std::string_view key) const;
  bool Holds(size_t index, std::string_view key) const {
    return index < entries_.size() && entries_[index].key == key;
  }

  std::vector<CPdfDictEntry> entries_;
};

// A signature's dictionary: its Contents, the signature itself, is never encrypted, so that a
// verifier reads it as it was signed, whatever protection the file has.
bool Pdf_IsSignatureDictionary(const CPdfDictionary& dictionary);
