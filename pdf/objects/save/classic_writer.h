#pragma once

#include "pdf/objects/save/doc_writer.h"

// Ends the file with a cross-reference table and a trailer.
class CPdfDocClassicWriter final : public CPdfDocWriter {
 public:
  explicit CPdfDocClassicWriter(PdfSaveOptions options) : CPdfDocWriter(std::move(options)) {}

 private:
  ErrCode WritePlainObject(uint32_t number, const CPdfObject& value) override {
    return WriteInFile(number, value);
  }
  ErrCode WriteCrossReference() override;
};
