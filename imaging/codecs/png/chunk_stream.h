#pragma once

#include "imaging/codecs/support/stream_reader.h"

inline constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1A\n";
inline constexpr std::string_view kJngSignature = "\x8BJNG\r\n\x1A\n";

inline constexpr uint32_t kChunkImageData = FourCC("IDAT");
inline constexpr uint32_t kChunkBackground = FourCC("bKGD");
inline constexpr uint32_t kChunkEnd = FourCC("IEND");

// The size of the data chunks that we write.
inline constexpr size_t kChunkDataSize = 32768;

// Walks the chunks of a PNG or JNG file. Checksums are not tested.
class CChunkStream {
 public:
  explicit CChunkStream(CStream& stream, uint64_t offset = kPngSignature.size())
      : reader_(stream, offset), next_offset_(offset) {}

  // Moves to the next chunk, however much of this one was read. False at the end of the file.
  bool Next();
  uint32_t Type() const { return type_; }
  // Where the chunk begins, for another CChunkStream to start at.
  uint64_t Offset() const { return offset_; }
  // The data that has not been read yet, by the chunk's own length.
  uint32_t Remaining() const { return remaining_; }

  size_t ReadSome(MutableByteSpan target);
  // At most `limit` bytes, and fewer when the file is cut.
  Bytes ReadRest(size_t limit = SIZE_MAX);

  ErrCode FailureOr(ErrCode code) const { return reader_.FailureOr(code); }

 private:
  CStreamReader reader_;
  uint64_t offset_ = 0;
  uint64_t next_offset_;
  uint32_t type_ = 0;
  uint32_t remaining_ = 0;
};

ErrCode Codec_WriteChunk(CStream& stream, uint32_t type, ByteSpan data);
