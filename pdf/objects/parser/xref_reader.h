#pragma once

#include "pdf/objects/model/document.h"
#include "pdf/objects/parser/body_parser.h"

// Reads the chain of cross-reference sections into a document's object table and trailer. The
// newest entry for a number wins, also when it frees the number. Damage is refused, not repaired.
class CXrefReader {
 public:
  CXrefReader(CPdfDocument* document, CStream* input)
      : document_(document), input_(input), parser_(input) {}

  ErrCode Read();

 private:
  // Free numbers have the place 0.
  using Entries = std::vector<PdfObjectLocation>;

  ErrCode FindStartXref(int64_t* offset);
  ErrCode ReadSection(int64_t offset, int64_t* previous);
  ErrCode ReadXrefStream(int64_t offset, Entries* entries, CPdfObject* trailer);
  void Define(const Entries& entries, bool free_numbers);
  void Resolve(CPdfObject* value) const;

  CPdfDocument* document_;
  CStream* input_;
  CPdfBodyParser parser_;
  std::vector<bool> settled_;
};
