#pragma once

#include <vector>

#include "pdf/objects/model/object.h"

// Walks breadth first over the objects that can be reached from a start.
class CPdfObjectVisitor {
 public:
  virtual ~CPdfObjectVisitor() = default;

  // A walk goes on past objects that fail; each returns the first such failure.
  ErrCode CollectFromDictionary(const CPdfDictionary& dictionary);
  ErrCode CollectFromObject(CPdfIndirectObject* object);
  ErrCode CollectFromValue(const CPdfObject& value);

  // The objects that the last walk entered, in that order.
  const std::vector<CPdfIndirectObject*>& Entered() const { return queue_; }

 protected:
  // kOk enters the object, which the filter must have loaded; kWarnObjSkip or a failure does not.
  // A filter must accept no object twice.
  virtual ErrCode Filter(CPdfIndirectObject* object) = 0;

 private:
  void Start();
  void Visit(const CPdfObject& value);
  ErrCode RunQueue();

  std::vector<CPdfIndirectObject*> queue_;
  ErrCode first_failure_ = kOk;
};

// Turns kPdfMarkUnselected into kPdfMarkSelected; any other mark stops the walk. An object that
// cannot be loaded is selected too, so that the import reports it.
class CPdfImportSelectVisitor final : public CPdfObjectVisitor {
 protected:
  ErrCode Filter(CPdfIndirectObject* object) override;
};

// Loads everything it reaches and marks it kPdfMarkVisited.
class CPdfOnceVisitor final : public CPdfObjectVisitor {
 protected:
  ErrCode Filter(CPdfIndirectObject* object) override;
};
