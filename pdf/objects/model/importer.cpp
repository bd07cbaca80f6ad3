#include "pdf/objects/model/importer.h"

#include <utility>

#include "pdf/objects/streams/pdf_stream.h"

ErrCode CPdfImporter::ImportObject(CPdfIndirectObject* object, CPdfIndirectObject** clone) {
  CPdfObject reference;
  RETURN_IF_FAILED(ImportValue(CPdfObject::Reference(object), &reference));
  *clone = reference.GetReference();
  return kOk;
}

ErrCode CPdfImporter::ImportValue(const CPdfObject& value, CPdfObject* copy) {
  *copy = Copy(value);
  // Filling a clone enlists further ones; in this order the source is read mostly forwards.
  for (size_t i = 0; i < unfilled_.size() && Err_Succeeded(failure_); ++i) {
    failure_ = FillClone(unfilled_[i].first, unfilled_[i].second);
  }
  unfilled_.clear();
  return failure_;
}

CPdfIndirectObject* CPdfImporter::CloneOf(CPdfIndirectObject* object) const {
  const auto link = clones_.find(object);
  if (link != clones_.end()) return link->second;
  return earlier_ ? earlier_->CloneOf(object) : nullptr;
}

void CPdfImporter::Adopt(const CPdfImporter& other, const Selector& keeps) {
  for (const auto& [object, clone] : other.clones_) {
    if (keeps(clone)) clones_.try_emplace(object, clone);
  }
}

CPdfIndirectObject* CPdfImporter::Enlist(CPdfIndirectObject* object) {
  if (CPdfIndirectObject* clone = CloneOf(object)) return clone;
  if (!is_wanted_(object)) return nullptr;
  CPdfIndirectObject* clone = clones_[object] = target_->NewObject({});
  unfilled_.emplace_back(object, clone);
  return clone;
}

CPdfObject CPdfImporter::Copy(const CPdfObject& value) {
  if (CPdfIndirectObject* object = value.GetReference()) {
    CPdfIndirectObject* clone = Enlist(object);
    return clone ? CPdfObject::Reference(clone) : CPdfObject();
  }
  if (const CPdfDictionary* dictionary = value.AsDictionary()) return Copy(*dictionary);
  const CPdfArray* array = value.AsArray();
  if (!array) return value;
  CPdfArray copy;
  copy.reserve(array->size());
  for (const CPdfObject& element : *array) {
    copy.push_back(Copy(element));
    if (copy.back().IsNull()) copy.back() = CPdfObject::Null();
  }
  return copy;
}

CPdfDictionary CPdfImporter::Copy(const CPdfDictionary& dictionary) {
  std::vector<CPdfDictEntry> entries;
  entries.reserve(dictionary.size());
  for (const auto& [key, value] : dictionary) {
    CPdfObject copy = Copy(value);
    if (copy.Kind() != PdfObjectKind::kNone) entries.push_back({key, std::move(copy)});
  }
  return CPdfDictionary(std::move(entries));
}

void CPdfImporter::Retarget(CPdfObject& value) {
  if (CPdfIndirectObject* object = value.GetReference()) {
    CPdfIndirectObject* clone = Enlist(object);
    value = clone ? CPdfObject::Reference(clone) : CPdfObject();
  } else if (value.Kind() == PdfObjectKind::kDictionary) {
    CPdfDictionary& dictionary = *value.AsDictionary();
    std::vector<std::string> dropped;
    for (auto& [key, entry] : dictionary) {
      Retarget(entry);
      if (entry.Kind() == PdfObjectKind::kNone) dropped.push_back(key);
    }
    for (const std::string& key : dropped) dictionary.Remove(key);
  } else if (value.Kind() == PdfObjectKind::kArray) {
    for (CPdfObject& element : *value.AsArray()) {
      Retarget(element);
      if (element.IsNull()) element = CPdfObject::Null();
    }
  }
}

ErrCode CPdfImporter::FillClone(CPdfIndirectObject* object, CPdfIndirectObject* clone) {
  RETURN_IF_FAILED(object->Load());
  if (takes_over_ && !(still_read_ && still_read_(object))) {
    // The stream is read while its dictionary is still the object's.
    Bytes data;
    if (object->Stream()) RETURN_IF_FAILED(object->Stream()->ReadEncoded(&data));
    CPdfObject value = std::exchange(object->Value(), CPdfObject());
    Retarget(value);
    clone->SetValue(std::move(value));
    return object->Stream() ? CopyStream(*object->Stream(), std::move(data), clone) : kOk;
  }
  clone->SetValue(Copy(object->Value()));
  if (!object->Stream()) return kOk;

  Bytes data;
  RETURN_IF_FAILED(object->Stream()->ReadEncoded(&data));
  return CopyStream(*object->Stream(), std::move(data), clone);
}

ErrCode CPdfImporter::CopyStream(const CPdfStream& stream, Bytes data, CPdfIndirectObject* clone) {
  PdfFilterList filters;
  for (const PdfFilterRecord& filter : stream.Filters()) {
    filters.push_back({filter.kind, Copy(filter.params)});
  }
  auto copy = std::make_unique<CPdfStream>(&target_->DataStore());
  RETURN_IF_FAILED(copy->SetEncodedData(std::move(data), std::move(filters)));
  clone->SetStream(std::move(copy));
  return kOk;
}
