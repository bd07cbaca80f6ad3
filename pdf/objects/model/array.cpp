#include "pdf/objects/model/array.h"

#include <algorithm>

CPdfArray CPdfArray::OfReals(std::initializer_list<double> values) {
  CPdfArray array;
  for (const double value : values) array.push_back(CPdfObject::Real(value));
  return array;
}

std::optional<std::vector<double>> CPdfArray::GetNumbers() const {
  std::vector<double> numbers;
  for (const CPdfObject& element : *this) {
    const std::optional<double> number = element.AsNumber();
    if (!number) return std::nullopt;
    numbers.push_back(*number);
  }
  return numbers;
}

CPdfArray::iterator CPdfArray::FindReference(const CPdfIndirectObject* target) {
  return std::ranges::find(*this, target, &CPdfObject::GetReference);
}

bool CPdfArray::Equals(const CPdfArray& other) const {
  return std::ranges::equal(*this, other, &CPdfObject::Equals);
}
