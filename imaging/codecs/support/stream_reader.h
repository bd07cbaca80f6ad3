#pragma once

#include "base/io/stream.h"

// Buffered reading of a stream, or of its first `end` bytes, from an offset. A failure of the
// stream reads as the end of the data.
class CStreamReader {
 public:
  static constexpr int kEnd = -1;

  explicit CStreamReader(CStream& stream, uint64_t offset = 0, uint64_t end = UINT64_MAX);

  uint64_t Position() const { return start_ + next_; }
  uint64_t Remaining() const { return Position() < end_ ? end_ - Position() : 0; }
  void Seek(uint64_t position);
  // False, and at the end, when fewer bytes are left.
  bool Skip(uint64_t count);

  int Peek() { return next_ < buffer_.size() || Fill() ? buffer_[next_] : kEnd; }
  int Get() { return next_ < buffer_.size() || Fill() ? buffer_[next_++] : kEnd; }
  // The bytes delivered.
  size_t ReadSome(MutableByteSpan target);
  // False when the data ended first; the target then holds what there was.
  bool Read(MutableByteSpan target) { return ReadSome(target) == target.size(); }

  // What to report for data that ended early: the stream's failure if it had one, else `code`.
  ErrCode FailureOr(ErrCode code) const { return Err_Failed(failure_) ? failure_ : code; }

 private:
  bool Fill();

  CStream& stream_;
  uint64_t start_;  // of the buffer
  uint64_t end_;
  Bytes buffer_;
  size_t next_ = 0;
  ErrCode failure_ = kOk;
};

// Whether the stream starts with these bytes.
bool Codec_StartsWith(CStream& stream, std::string_view signature);
