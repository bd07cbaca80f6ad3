#pragma once

#include "pdf/writer/output/serializer.h"

// Packs objects into object streams and ends the file with a cross-reference stream.
class CPdfObjStmSerializer final : public CPdfSerializer {
 public:
  using CPdfSerializer::CPdfSerializer;

 private:
  bool UsesObjectStreams() const override { return true; }
  ErrCode Pack(int number, std::string_view body) override;
  ErrCode WriteCrossReferences(int64_t* start) override;

  ErrCode WriteObjectStream();
  ErrCode Compress(ByteSpan plain, Bytes* compressed);

  CPdfOutStream header_;
  CPdfOutStream bodies_;
  uint32_t packed_count_ = 0;
  int stream_number_ = 0;
};
