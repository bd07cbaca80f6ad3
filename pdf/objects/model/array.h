#pragma once

#include <initializer_list>
#include <span>
#include <vector>

#include "pdf/objects/model/object.h"

class CPdfArray {
 public:
  CPdfArray() = default;
  CPdfArray(std::initializer_list<CPdfObject> elements) : elements_(elements) {}
  explicit CPdfArray(std::vector<CPdfObject> elements) : elements_(std::move(elements)) {}
  static CPdfArray OfNumbers(std::span<const double> numbers);

  size_t size() const { return elements_.size(); }
  bool empty() const { return elements_.empty(); }
  auto begin() { return elements_.begin(); }
  auto end() { return elements_.end(); }
  auto begin() const { return elements_.begin(); }
  auto end() const { return elements_.end(); }
  CPdfObject& operator[](size_t index) { return elements_[index]; }
  const CPdfObject& operator[](size_t index) const { return elements_[index]; }
  // Null beyond the end.
  CPdfObject* At(size_t index) { return index < size() ? &elements_[index] : nullptr; }
  const CPdfObject* At(size_t index) const { return index < size() ? &elements_[index] : nullptr; }

  CPdfObject& Append(CPdfObject value) { return elements_.emplace_back(std::move(value)); }
  // An index that is negative or beyond the end appends.
  void Insert(ptrdiff_t index, CPdfObject value);
  void InsertCopies(CPdfArray other, ptrdiff_t index = -1);
  // These two ignore an index out of range.
  void RemoveAt(size_t index) { DetachAt(index); }
  CPdfObject DetachAt(size_t index);
  template <typename Predicate>
  size_t RemoveIf(Predicate predicate) {
    return std::erase_if(elements_, predicate);
  }
  void Clear() { elements_.clear(); }

  bool AllOfKind(PdfObjectKind kind) const;
  bool IsNumberArray() const;
  bool Equals(const CPdfArray& other) const;
  size_t Hash() const;

  // Each fills as much of `out` as there are elements, following references, and returns that
  // count; nothing when one of them is no number.
  std::optional<size_t> GetNumbers(std::span<double> out) const;
  std::optional<size_t> GetFloats(std::span<float> out) const;
  std::optional<size_t> GetIntegers(std::span<int32_t> out, bool allow_reals = true) const;
  std::optional<size_t> GetShorts(std::span<int16_t> out, bool allow_reals = true) const;

 private:
  std::vector<CPdfObject> elements_;
};
