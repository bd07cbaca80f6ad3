#pragma once

#include "base/io/file_stream.h"
#include "pdf/writer/output/stream_encoding.h"

class CPdfSpill;

// The coded data of a stream: in memory while it is small, else in its document's spill file.
// Equal data is told by its size and check value first, so that the bytes of two pictures are
// read again only where they are likely to be equal.
struct PdfCodedData {
  Bytes held;
  const CPdfSpill* spill = nullptr;  // null for data held
  int64_t offset = 0;                // in the spill file
  int64_t size = 0;
  uint32_t crc = 0;

  // Data that cannot be read again is equal to none.
  bool operator==(const PdfCodedData& other) const;
  // Gives the data to `sink` in order, in pieces of at most kPieceSize.
  ErrCode ReadPieces(const PdfDataSink& sink) const;
  // Reads `buffer.size()` bytes at `at`, which lie inside the data.
  ErrCode Read(int64_t at, MutableByteSpan buffer) const;
};

// Where the coded data of a document's pictures waits for the file to be written, so that no
// picture is held whole in memory: a temporary file in the work folder, made when the first large
// piece comes, which the system deletes when it closes or the process ends, however it ends.
// One writer at a time.
class CPdfSpill {
 public:
  // Data up to this size stays in memory: a small picture needs no file.
  static constexpr size_t kHeldSize = 256 * 1024;
  static constexpr size_t kPieceSize = 256 * 1024;

  // Collects the pieces of one stream. Data that is not finished is taken back out of the file.
  class CWriter {
   public:
    explicit CWriter(CPdfSpill& spill) : spill_(spill) {}
    CWriter(const CWriter&) = delete;
    CWriter& operator=(const CWriter&) = delete;
    ~CWriter();

    ErrCode Put(ByteSpan piece);
    PdfDataSink Sink() {
      return [this](ByteSpan piece) { return Put(piece); };
    }
    ErrCode Finish(PdfCodedData* data);

   private:
    CPdfSpill& spill_;
    PdfCodedData data_;
    bool spilled_ = false;
    bool finished_ = false;
  };

  CPdfSpill() = default;
  CPdfSpill(const CPdfSpill&) = delete;
  CPdfSpill& operator=(const CPdfSpill&) = delete;

  ErrCode Store(ByteSpan data, PdfCodedData* coded);
  // Reads `buffer.size()` bytes at `offset`.
  ErrCode Read(int64_t offset, MutableByteSpan buffer) const;

 private:
  ErrCode Append(ByteSpan piece);
  int64_t End() const { return file_.IsOpen() ? file_.GetSize() : 0; }
  void CutTo(int64_t size);

  // Mutable for reading, which moves the position of the stream.
  mutable CFileStream file_;
  bool writing_ = false;
};
