#pragma once

#include <vector>

#include "pdf/objects/model/object.h"

class CPdfStream;

class CPdfDictEntry {
 public:
  CPdfDictEntry(std::string_view key, CPdfObject entry_value)
      : CPdfDictEntry(CPdfObject::Name(key), std::move(entry_value)) {}
  CPdfDictEntry(CPdfObject name, CPdfObject entry_value)
      : value(std::move(entry_value)), key_(std::move(name)) {}

  std::string_view Key() const { return key_.Text(); }

  CPdfObject value;

 private:
  CPdfObject key_;
};

// Entries are sorted by the length of their keys, then by the keys' bytes. That is the order of
// iteration and of a saved file. An empty key is never stored.
class CPdfDictionary {
 public:
  CPdfDictionary() = default;
  // In any order; of equal keys the last one holds.
  explicit CPdfDictionary(std::vector<CPdfDictEntry> entries);

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  const CPdfDictEntry& GetEntryAt(size_t index) const { return entries_[index]; }

  // The key's index, or the one's complement of where it would be inserted.
  ptrdiff_t Search(std::string_view key) const;
  // The value as it is stored, or null.
  CPdfObject* Find(std::string_view key);
  const CPdfObject* Find(std::string_view key) const;
  // Whether the key is there with a value other than null.
  bool Has(std::string_view key) const;

  // These follow references. A missing key, another kind and a failed load all give nothing; where
  // the reason matters, use Pdf_ResolveAs(Find(key), ...).
  CPdfDictionary* GetDictionary(std::string_view key) const;
  CPdfArray* GetArray(std::string_view key) const;
  std::string_view GetName(std::string_view key) const;
  std::optional<std::string_view> GetString(std::string_view key) const;
  std::optional<bool> GetBoolean(std::string_view key) const;
  std::optional<int64_t> GetInteger(std::string_view key) const;
  std::optional<double> GetNumber(std::string_view key) const;
  CPdfStream* GetStream(std::string_view key) const;
  // The object that the entry refers to, not loaded.
  CPdfIndirectObject* GetReference(std::string_view key) const;

  void Set(std::string_view key, CPdfObject value);
  // The container that the key leads to, after storing an empty one if it leads to none.
  CPdfDictionary* EnsureDictionary(std::string_view key);
  CPdfArray* EnsureArray(std::string_view key);
  void Remove(std::string_view key) { Detach(key); }
  CPdfObject Detach(std::string_view key);
  template <typename Predicate>
  size_t RemoveIf(Predicate predicate) {
    return std::erase_if(entries_, predicate);
  }
  // The other's values win.
  void Merge(CPdfDictionary other);
  void Clear() { entries_.clear(); }

  bool Equals(const CPdfDictionary& other) const;
  size_t Hash() const;

 private:
  void Normalise();

  std::vector<CPdfDictEntry> entries_;
};
