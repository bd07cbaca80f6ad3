#pragma once

#include "pdf/objects/save/doc_writer.h"

// Saves with object streams and a cross-reference stream, which need PDF 1.5.
class CPdfDocCompressedWriter final : public CPdfDocWriter {
 public:
  CPdfDocCompressedWriter() { SetVersion(0x15); }

 private:
  ErrCode PlaceObject(int32_t number) override;
  std::string_view ObjectEnd(bool has_stream) const override;
  ErrCode WriteObjects(CPdfIndirectObject* catalog, CPdfIndirectObject* info) override;
  ErrCode WriteCrossReference(CPdfDictionary& trailer) override;

  ErrCode FlushObjectStream();
  ErrCode FinishFlateStream(ByteSpan plain);

  int32_t open_stream_ = 0;
  uint8_t member_count_ = 0;
  std::string pairs_;
  std::string bodies_;
};
