#pragma once

#include "pdf/objects/model/object.h"

class CPdfArray : public std::vector<CPdfObject> {
 public:
  using vector::vector;

  static CPdfArray OfReals(std::initializer_list<double> values);

  // The missing value beyond the end.
  const CPdfObject& Get(size_t index) const {
    return index < size() ? (*this)[index] : Pdf_MissingValue();
  }
  // Empty when an element is no number.
  std::optional<std::vector<double>> GetNumbers() const;
  // The first element that refers to `target`, or end().
  iterator FindReference(const CPdfIndirectObject* target);
  bool Equals(const CPdfArray& other) const;
};
