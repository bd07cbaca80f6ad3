#pragma once

#include <memory>
#include <span>

#include "imaging/coders/jpx/jpx_codec.h"
#include "pdf/objects/streams/piece_chain.h"

// The data that the filters before a stream's last give, for a decoder that reads it by position:
// read from the file a piece at a time as it moves on, and again from its start where it goes back,
// so that no more of it is held than a piece a stage.
class CChainSource final : public CJpxSource {
 public:
  // Reads the data through once, for its size and for whether it is damaged. `stream` must outlive
  // this, and stay as it is while it reads.
  CChainSource(const CPdfStream& stream, std::span<const PdfFilterRecord> front);

  uint64_t Size() const override { return size_; }
  size_t Read(uint64_t position, MutableByteSpan buffer) override;
  // As CPieceChain::IsDamaged tells of the data read through.
  bool IsDamaged() const { return is_damaged_; }

 private:
  void Restart();

  const CPdfStream& stream_;
  std::span<const PdfFilterRecord> front_;
  std::unique_ptr<CPieceChain> chain_;
  ByteSpan piece_;
  uint64_t piece_start_ = 0;
  uint64_t size_ = 0;
  bool is_damaged_ = false;
};
