#include "imaging/codecs/png/chunk_stream.h"

#include <algorithm>

#include "base/byte_writer.h"
#include "base/crypto/crc32.h"

namespace {

constexpr size_t kFieldSize = 4;

}  // namespace

bool CChunkStream::Next() {
  uint8_t start[2 * kFieldSize];
  reader_.Seek(next_offset_);
  remaining_ = 0;
  if (!reader_.Read(start)) return false;
  CByteReader header(start);
  remaining_ = header.U32();
  type_ = header.U32();
  offset_ = next_offset_;
  next_offset_ = reader_.Position() + remaining_ + kFieldSize;
  return true;
}

size_t CChunkStream::ReadSome(MutableByteSpan target) {
  const size_t count = reader_.ReadSome(target.first(std::min<size_t>(target.size(), remaining_)));
  remaining_ -= static_cast<uint32_t>(count);
  return count;
}

Bytes CChunkStream::ReadRest(size_t limit) {
  Bytes data(std::min<uint64_t>({limit, remaining_, reader_.Remaining()}));
  data.resize(ReadSome(data));
  return data;
}

ErrCode Codec_WriteChunk(CStream& stream, uint32_t type, ByteSpan data) {
  Bytes chunk;
  chunk.reserve(data.size() + 3 * kFieldSize);
  CByteWriter out(&chunk);
  out.U32(static_cast<uint32_t>(data.size()));
  out.U32(type);
  out.Append(data);
  out.U32(Crypt_Crc32(0, ByteSpan(chunk).subspan(kFieldSize)));
  return stream.Write(chunk).Code();
}
