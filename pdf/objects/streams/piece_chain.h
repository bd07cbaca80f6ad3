#pragma once

#include <memory>
#include <span>
#include <vector>

#include "base/filters/more_input.h"
#include "base/filters/piece_stage.h"
#include "pdf/objects/streams/encoded_reader.h"
#include "pdf/objects/streams/filter_record.h"

class CPdfStream;

// The data of a stream as the filters before its last give it: read from the file a piece at a
// time, decrypted, and passed through one stage a filter, so that the last filter's decoder takes
// it as it asks for it and no more of it is held than a piece a stage.
class CPieceChain {
 public:
  // Whether each of the filters can be undone a piece at a time: ASCIIHex, ASCII85, Flate and LZW
  // (with a predictor that they undo or copy), RunLength and an Identity Crypt filter.
  static bool Takes(std::span<const PdfFilterRecord> front);

  // `stream` must outlive this, and stay as it is while it reads.
  CPieceChain(const CPdfStream& stream, std::span<const PdfFilterRecord> front);
  // The same for data in memory, which must outlive this.
  CPieceChain(ByteSpan data, std::span<const PdfFilterRecord> front);

  // The next piece, valid until the next call; empty at the end.
  ByteSpan Next() { return more_(); }
  MoreInput More() const { return more_; }
  // Whether the data could not be read to its end, or one of the filters, undoing it whole, would
  // tell of damage. What is left of each stage's data is read, as it would be whole.
  bool IsDamaged();
  // The same of the last filter alone; false for an Identity Crypt filter, which does nothing.
  bool IsLastDamaged();

 private:
  void AddStages(std::span<const PdfFilterRecord> front);
  void AddStage(const PdfFilterRecord& filter);

  std::unique_ptr<CPdfEncodedReader> reader_;         // null for data in memory
  std::vector<std::unique_ptr<CPieceStage>> stages_;  // the first undone first
  size_t last_stages_ = 0;                            // from here on, those of the last filter
  MoreInput more_;
};
