#include "base/io/stream.h"

#include <algorithm>
#include <utility>

#include "base/checked_math.h"

namespace {

constexpr int64_t kCopyChunkSize = 1 << 20;

bool Allows(StreamAccess access, StreamAccess needed) {
  return (static_cast<int>(access) & static_cast<int>(needed)) != 0;
}

ErrCode ResizeBuffer(Bytes* buffer, size_t size) {
  return Err_Guard(ErrFacilityId::kIo, [&] {
    buffer->resize(size);
    return kOk;
  });
}

}  // namespace

StreamResult CStream::Locate(SeekOrigin origin, int64_t offset) const {
  if (!IsOpen()) return StreamResult::Failure(kErrIoNotOpen);
  if (origin < SeekOrigin::kStart || origin > SeekOrigin::kEnd) {
    return StreamResult::Failure(kErrIoSeekMode);
  }
  const int64_t size = GetSize();
  const int64_t base =
      origin == SeekOrigin::kStart ? 0 : (origin == SeekOrigin::kEnd ? size : position_);
  if (offset < -base || offset > size - base) return StreamResult::Failure(kErrIoSeekPos);
  return StreamResult::Of(base + offset);
}

StreamResult CStream::LocateRange(SeekOrigin origin, int64_t offset, uint64_t count,
                                  StreamAccess needed) const {
  const StreamResult place = Locate(origin, offset);
  if (place.Failed()) return place;
  if (!Allows(GetAccess(), needed)) return StreamResult::Failure(kErrIoAccess);
  const uint64_t available = GetSize() - place.Value();
  if (count <= available) return place;
  return StreamResult::Failure(kErrIoTooLarge, ClampCast<uint32_t>(available));
}

StreamResult CStream::Seek(SeekOrigin origin, int64_t offset) {
  const StreamResult place = Locate(origin, offset);
  if (!place.Failed()) position_ = place.Value();
  return place;
}

StreamResult CStream::Read(MutableByteSpan buffer) {
  const int64_t start = position_;
  const StreamResult result = ReadAt(buffer, start);
  if (!result.Failed()) position_ = start + result.Value();
  return result;
}

StreamResult CStream::ReadSome(MutableByteSpan buffer) {
  return Read(buffer.first(std::min<uint64_t>(buffer.size(), GetRemaining())));
}

StreamResult CStream::ReadAt(MutableByteSpan buffer, SeekOrigin origin, int64_t offset) {
  const StreamResult place = LocateRange(origin, offset, buffer.size(), StreamAccess::kRead);
  if (place.Failed()) return place;
  if (const ErrCode code = Load(place.Value(), buffer); Err_Failed(code)) {
    return StreamResult::Failure(code);
  }
  if (GetKind() == StreamKind::kFile) position_ = place.Value() + std::ssize(buffer);
  return StreamResult::Of(std::ssize(buffer));
}

StreamResult CStream::LockRead(SeekOrigin origin, int64_t offset, size_t count, ByteSpan* view) {
  *view = {};
  const StreamResult place = LocateRange(origin, offset, count, StreamAccess::kRead);
  if (place.Failed()) return place;

  if (const uint8_t* data = DirectData()) {
    *view = {data + place.Value(), count};
  } else {
    ErrCode code = ResizeBuffer(&locked_, count);
    if (Err_Succeeded(code)) code = Load(place.Value(), locked_);
    if (Err_Failed(code)) return StreamResult::Failure(code);
    *view = locked_;
  }
  position_ = place.Value();
  return StreamResult::Of(std::ssize(*view));
}

StreamResult CStream::Write(ByteSpan data) {
  const StreamResult place = LocateRange(SeekOrigin::kCurrent, 0, 0, StreamAccess::kWrite);
  if (place.Failed()) return place;
  const StreamResult result = Store(position_, data);
  if (!result.Failed()) position_ += result.Value();
  return result;
}

StreamResult CStream::WriteFromStream(CStream& source, SeekOrigin origin, int64_t offset,
                                      int64_t count) {
  const StreamResult place = source.LocateRange(origin, offset, count, StreamAccess::kRead);
  if (place.Failed()) return place;

  const int64_t start = position_;
  Bytes chunk;
  for (int64_t done = 0; done < count; done += std::ssize(chunk)) {
    chunk.resize(std::min(count - done, kCopyChunkSize));
    const ErrCode code = source.Load(place.Value() + done, chunk);
    const StreamResult result = Err_Failed(code) ? StreamResult::Failure(code) : Write(chunk);
    if (result.Failed()) {
      position_ = start;
      return result;
    }
  }
  return StreamResult::Of(count);
}

StreamResult CStream::SetSize(int64_t size) {
  const StreamResult place = LocateRange(SeekOrigin::kStart, 0, 0, StreamAccess::kWrite);
  if (place.Failed()) return place;
  const ErrCode code = size < 0 ? kErrIoSeekPos : Resize(size);
  if (Err_Failed(code)) return StreamResult::Failure(code);
  position_ = std::min(position_, size);
  return StreamResult::Of(size);
}

ErrCode Strm_WriteFill(CStream& stream, uint8_t byte, size_t count) {
  const Bytes block(std::min<size_t>(count, kCopyChunkSize), byte);
  while (count > 0) {
    const size_t part = std::min(count, block.size());
    RETURN_IF_FAILED(stream.Write(ByteSpan(block).first(part)));
    count -= part;
  }
  return kOk;
}

ErrCode Strm_ReadRange(CStream& stream, int64_t offset, int64_t length, Bytes* out) {
  if (!stream.IsOpen()) return kErrIoNotOpen;
  if (offset < 0 || offset > stream.GetSize()) return kErrIoSeekPos;
  if (!RangeFits(offset, length, stream.GetSize())) return kErrIoTooLarge;
  RETURN_IF_FAILED(ResizeBuffer(out, length));
  return stream.ReadAt(*out, offset).Code();
}

ErrCode Strm_ReadAll(CStream& stream, Bytes* out) {
  return Strm_ReadRange(stream, 0, stream.GetSize(), out);
}

ErrCode Strm_DigestAll(CStream& stream, Md5Digest* digest) {
  constexpr int64_t kPart = 1 << 20;
  const int64_t size = stream.GetSize();
  CMd5 md5;
  Bytes part;
  for (int64_t offset = 0; offset < size; offset += kPart) {
    part.resize(static_cast<size_t>(std::min(kPart, size - offset)));
    RETURN_IF_FAILED(stream.ReadAt(part, offset).Code());
    md5.Update(part);
  }
  *digest = md5.Final();
  return kOk;
}
