#include "pdf/objects/model/object_visitor.h"

void CPdfObjectVisitor::CollectFromValue(const CPdfObject& value) {
  Visit(value);
  while (!queue_.empty()) {
    CPdfIndirectObject* object = queue_.back();
    queue_.pop_back();
    if (Err_Succeeded(object->Load())) Visit(object->Value());
  }
}

void CPdfObjectVisitor::Visit(const CPdfObject& value) {
  if (CPdfIndirectObject* target = value.GetReference()) {
    if (filter_(target)) queue_.push_back(target);
  } else if (const CPdfArray* array = value.AsArray()) {
    for (const CPdfObject& element : *array) Visit(element);
  } else if (const CPdfDictionary* dictionary = value.AsDictionary()) {
    for (const CPdfDictEntry& entry : *dictionary) Visit(entry.value);
  }
}
