#pragma once

#include "pdf/objects/model/array.h"
#include "pdf/objects/model/dictionary.h"

class CPdfDocument;
class CPdfStream;

// Where the cross-reference data places an object.
struct PdfObjectLocation {
  uint32_t number = 0;  // 0 for an object made in memory
  uint16_t generation = 0;
  bool compressed = false;
  int64_t place = 0;  // the offset in the file, or the number of the object stream
};

// One object of a document. It is parsed on first use and lives as long as the document.
class CPdfIndirectObject {
 public:
  CPdfIndirectObject(CPdfDocument* document, const PdfObjectLocation& location);
  CPdfIndirectObject(CPdfDocument* document, CPdfObject value);
  ~CPdfIndirectObject();

  CPdfDocument& Document() const { return *document_; }
  const PdfObjectLocation& Location() const { return location_; }

  bool IsLoaded() const { return state_ == State::kLoaded; }
  // A failure is remembered, so that a broken object is not parsed for every reference to it.
  ErrCode Load() { return IsLoaded() ? kOk : LoadFromFile(); }

  // Empty until the object is loaded.
  CPdfObject& Value() { return value_; }
  CPdfStream* Stream() const { return stream_.get(); }
  // Loads the object. Null unless its value is, or leads to, a dictionary.
  CPdfDictionary* Dictionary() { return Err_Failed(Load()) ? nullptr : value_.AsDictionary(); }

  void SetValue(CPdfObject value);
  // The value must be a dictionary.
  void SetStream(std::unique_ptr<CPdfStream> stream);

  // The object's number in the file being saved; 0 before it has one.
  uint32_t save_number = 0;

 private:
  enum class State : uint8_t { kNotLoaded, kLoading, kLoaded, kFailed };

  ErrCode LoadFromFile();

  State state_;
  ErrCode failure_ = kOk;
  CPdfObject value_;
  std::unique_ptr<CPdfStream> stream_;
  CPdfDocument* document_;
  PdfObjectLocation location_;
};
