#pragma once

#include <functional>

#include "pdf/objects/model/indirect_object.h"

// Walks the objects that a value reaches, without recursing along references.
class CPdfObjectVisitor {
 public:
  // Asked at every reference; it must refuse an object that it has accepted before.
  using Filter = std::function<bool(CPdfIndirectObject*)>;

  explicit CPdfObjectVisitor(Filter filter) : filter_(std::move(filter)) {}

  // An accepted object that cannot be loaded is not entered.
  void CollectFromValue(const CPdfObject& value);

 private:
  void Visit(const CPdfObject& value);

  Filter filter_;
  std::vector<CPdfIndirectObject*> queue_;
};
