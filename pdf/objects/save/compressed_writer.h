#pragma once

#include "pdf/objects/save/doc_writer.h"

// Packs objects into object streams and ends the file with a cross-reference stream.
class CPdfDocCompressedWriter final : public CPdfDocWriter {
 public:
  explicit CPdfDocCompressedWriter(PdfSaveOptions options) : CPdfDocWriter(std::move(options)) {}

 private:
  ErrCode WritePlainObject(uint32_t number, const CPdfObject& value) override;
  ErrCode FinishObjects() override { return FlushObjectStream(); }
  ErrCode WriteCrossReference() override;
  ErrCode FlushObjectStream();

  // The object stream that is being filled.
  uint32_t container_ = 0;
  uint32_t member_count_ = 0;
  std::string pairs_;
  std::string bodies_;
};
