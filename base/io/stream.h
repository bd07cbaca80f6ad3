#pragma once

#include <memory>

#include "base/crypto/md5.h"
#include "base/error.h"
#include "base/types.h"

inline constexpr ErrCode kErrIoNotOpen = Err_Make(ErrFacilityId::kIo, ErrCommon::kNotInitialised);
inline constexpr ErrCode kErrIoAccess = Err_Make(ErrFacilityId::kIo, ErrCommon::kInvalidAccessMode);
inline constexpr ErrCode kErrIoSeekMode = Err_Make(ErrFacilityId::kIo, ErrCommon::kInvalidSeekMode);
inline constexpr ErrCode kErrIoSeekPos = Err_Make(ErrFacilityId::kIo, ErrCommon::kInvalidSeekPos);
inline constexpr ErrCode kErrIoTooLarge = Err_Make(ErrFacilityId::kIo, ErrCommon::kTooLarge);
inline constexpr ErrCode kErrIoUnsupported =
    Err_Make(ErrFacilityId::kIo, ErrCommon::kUnsupportedOperation);
inline constexpr ErrCode kErrIoOutOfMemory =
    Err_Make(ErrFacilityId::kIo, ErrCommon::kOutOfMemory, ErrSeverity::kFailure);
inline constexpr ErrCode kErrIoInitFailed =
    Err_Make(ErrFacilityId::kIo, ErrCommon::kInitFailed, ErrSeverity::kFailure);

// A count, position or size, or else a failure: negative, with the ErrCode in the upper half.
// RETURN_IF_FAILED(stream.Write(data)) passes the failure on from a function returning ErrCode.
class StreamResult {
 public:
  static constexpr StreamResult Of(int64_t value) { return StreamResult(value); }
  static constexpr StreamResult Failure(ErrCode code, uint32_t detail = 0) {
    return StreamResult(static_cast<int64_t>(uint64_t{code} << 32 | detail));
  }

  constexpr bool Failed() const { return raw_ < 0; }
  constexpr int64_t Value() const { return raw_; }
  constexpr ErrCode Code() const { return Failed() ? static_cast<ErrCode>(raw_ >> 32) : kOk; }
  // With kErrIoTooLarge: the bytes that are there.
  constexpr uint32_t Detail() const { return static_cast<uint32_t>(raw_); }

 private:
  explicit constexpr StreamResult(int64_t raw) : raw_(raw) {}

  int64_t raw_;
};

constexpr ErrCode Err_CodeOf(StreamResult result) { return result.Code(); }

enum class SeekOrigin { kStart = 0, kCurrent = 1, kEnd = 2 };
enum class StreamAccess { kNone = 0, kRead = 1, kWrite = 2, kReadWrite = 3 };
enum class StreamKind { kFile = 0, kMemory = 1, kMemoryBuffer = 2 };

// A seekable byte stream, used by one thread at a time. A read past the end is refused whole
// (kErrIoTooLarge) and leaves the position alone; so is a seek outside 0..size.
class CStream {
 public:
  virtual ~CStream() = default;

  int64_t GetPosition() const { return position_; }
  int64_t GetRemaining() const { return position_ < GetSize() ? GetSize() - position_ : 0; }
  virtual int64_t GetSize() const = 0;
  virtual int64_t GetCapacity() const { return GetSize(); }
  // kNone while nothing is open.
  virtual StreamAccess GetAccess() const = 0;
  virtual StreamKind GetKind() const = 0;
  bool IsOpen() const { return GetAccess() != StreamAccess::kNone; }

  StreamResult Seek(SeekOrigin origin, int64_t offset);
  StreamResult SeekTo(int64_t position) { return Seek(SeekOrigin::kStart, position); }

  StreamResult Read(MutableByteSpan buffer);
  // Reads what is left when that is less than the buffer holds.
  StreamResult ReadSome(MutableByteSpan buffer);
  // A file stream's position moves behind the bytes read; a memory stream's stays.
  StreamResult ReadAt(MutableByteSpan buffer, SeekOrigin origin, int64_t offset);
  StreamResult ReadAt(MutableByteSpan buffer, int64_t offset) {
    return ReadAt(buffer, SeekOrigin::kStart, offset);
  }

  // Moves to the offset and gives `count` bytes there, without a copy for a memory stream. The
  // view lasts until the next call on this stream. The result is the count.
  StreamResult LockRead(SeekOrigin origin, int64_t offset, size_t count, ByteSpan* view);

  StreamResult Write(ByteSpan data);
  StreamResult WriteText(std::string_view text) { return Write(AsBytes(text)); }
  // Copies `count` bytes of `source` to this stream's position.
  StreamResult WriteFromStream(CStream& source, SeekOrigin origin, int64_t offset, int64_t count);

  // New bytes read as zeros; a position beyond the new size is pulled back.
  StreamResult SetSize(int64_t size);
  // Gives back the storage beyond the size; returns what is kept.
  virtual StreamResult Compact() { return StreamResult::Of(GetSize()); }
  // Hands buffered writes to the system. A writer must test this or Close.
  virtual StreamResult Flush() { return StreamResult::Of(0); }
  // Closes the storage, also for the clones.
  virtual StreamResult Close() = 0;
  // A stream on the same storage with a position of its own; null when nothing is open. The
  // storage lives as long as any of them.
  virtual std::unique_ptr<CStream> Clone() const = 0;

 protected:
  CStream() = default;
  CStream(CStream&&) = default;
  CStream& operator=(CStream&&) = default;

  // The callers have checked the access, and for Load the range. Store may extend the size.
  virtual ErrCode Load(int64_t offset, MutableByteSpan buffer) = 0;
  virtual StreamResult Store(int64_t offset, ByteSpan data) = 0;
  virtual ErrCode Resize(int64_t size) = 0;
  // The whole content, for a stream that holds it in memory.
  virtual const uint8_t* DirectData() const { return nullptr; }

  int64_t position_ = 0;

 private:
  StreamResult Locate(SeekOrigin origin, int64_t offset) const;
  StreamResult LocateRange(SeekOrigin origin, int64_t offset, uint64_t count,
                           StreamAccess needed) const;

  Bytes locked_;
};

ErrCode Strm_WriteFill(CStream& stream, uint8_t byte, size_t count);
// Replace `out` with a range, which is checked before anything is allocated, or with everything.
ErrCode Strm_ReadRange(CStream& stream, int64_t offset, int64_t length, Bytes* out);
ErrCode Strm_ReadAll(CStream& stream, Bytes* out);
// A digest of everything, read in parts.
ErrCode Strm_DigestAll(CStream& stream, Md5Digest* digest);
