#pragma once

#include <functional>

#include "base/io/stream.h"
#include "pdf/objects/parser/lexer.h"
#include "pdf/objects/streams/data_store.h"

// What stands between "N G obj" and "endobj".
struct PdfObjectBody {
  int64_t number = 0;
  CPdfObject value;
  int64_t stream_offset = -1;  // where the data starts, if there is any
};

// Parses pieces of a file whose lengths are not known beforehand.
class CPdfBodyParser {
 public:
  explicit CPdfBodyParser(CStream* input) : input_(input) {}

  // Runs `parse` on the bytes from `offset`, again with more of them for as long as it runs into
  // their end. It must not load objects.
  ErrCode Parse(int64_t offset, const CPdfLexer::Options& options,
                const std::function<ErrCode(CPdfLexer&)>& parse);

  ErrCode ParseIndirectObject(int64_t offset, const CPdfLexer::Options& options,
                              PdfObjectBody* body);
  // The range of a body's stream data: by its Length where "endstream" follows, otherwise up to
  // the keyword.
  ErrCode LocateStreamData(const PdfObjectBody& body, PdfDataBuffer* range);

 private:
  bool IsDataEnd(int64_t start, int64_t position);
  ErrCode FindDataEnd(int64_t start, int64_t* end);

  CStream* input_;
  Bytes window_;
};
