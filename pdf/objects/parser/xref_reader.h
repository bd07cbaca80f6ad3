#pragma once

#include "base/io/source_file.h"
#include "pdf/objects/model/document.h"
#include "pdf/objects/parser/body_parser.h"

// What a read of the chain found: each object that the file defines, and the trailer, whose
// references are by number.
struct PdfTableFinding final : CSourceFile::Finding {
  std::vector<PdfObjectLocation> objects;
  CPdfDictionary trailer;
};

// Reads the chain of cross-reference sections into a document's object table and trailer. The
// newest entry for a number wins, also when it frees the number. Damage is refused, not repaired.
class CXrefReader {
 public:
  CXrefReader(CPdfDocument* document, CStream* input)
      : document_(document), input_(input), parser_(input) {}

  ErrCode Read();
  // What Read put into the document, before anything else has changed it.
  std::shared_ptr<const PdfTableFinding> Finding() const;
  // Puts into a new document what a read of the same file found.
  void Restore(const PdfTableFinding& finding);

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
