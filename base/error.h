#pragma once

#include <cstdint>
#include <new>
#include <stdexcept>

// The result of every operation that can fail: severity in bits 31-30, bit 25 set on our own
// codes, facility in bits 24-16, code in bits 15-0. Each library names its results once:
//   inline constexpr ErrCode kErrXyzBadFile = Err_Make(ErrFacilityId::kParser, 10155);
using ErrCode = uint32_t;

inline constexpr ErrCode kOk = 0;

enum class ErrSeverity : uint32_t { kSuccess = 0, kWarning = 1, kError = 2, kFailure = 3 };

enum class ErrFacilityId : uint32_t {
  kCommon = 0,
  kMemory = 1,
  kIo = 2,
  kImagesCore = 3,
  kWriter = 4,
  kCodecs = 5,
  kEditor = 8,
  kScanner = 9,
  kNetwork = 11,
  kFrameBuffer = 13,
  kParser = 15,
  kFormatBmp = 100,
  kFormatBase = 101,
  kFormatTiff = 102,
  kFormatMetafile = 103,
  kSystem = 500,
  kApplication = 501,
};

// Codes that mean the same in every facility. A facility's own codes start at 10000.
enum class ErrCommon : uint32_t {
  kOk = 0x00,
  kInvalidArgument = 0x01,
  kInvalidFileFormat = 0x02,
  kUnsupportedFileFormat = 0x03,
  kInvalidPageNumber = 0x04,
  kFileCorrupted = 0x05,
  kUnsupportedCompression = 0x06,
  kIncompatibleFileFormat = 0x07,
  kInvalidFormatIndex = 0x08,
  kUnsupportedOperation = 0x09,
  kInvalidAccessMode = 0x0A,
  kInvalidSeekMode = 0x0B,
  kInvalidSeekPos = 0x0C,
  kCriticalFailure = 0x0D,
  kFailure = 0x0E,
  kInitFailed = 0x0F,
  kNotInitialised = 0x10,
  kInternalError = 0x11,
  kUnclassified = 0x12,
  kUnsupportedColorSpace = 0x13,
  kInvalidFormatId = 0x14,
  kInvalidFileSize = 0x16,
  kCompressionError = 0x17,
  kNeedMoreInput = 0x18,
  kNeedMoreOutput = 0x19,
  kEndOfData = 0x1A,
  kCancelled = 0x1F4,
  kInvalidStructure = 0x2BC,
  kOutOfMemory = 0x3E8,
  kInvalidPointer = 0x3E9,
  kTooLarge = 0x3EA,
  kBufferTooSmall = 0x3EB,
  kNotImplemented = 0x4B0,
  kNotSupported = 0x4B1,
  kUnsupportedValue = 0x4B2,
  kIncompatibleInternalFormat = 0x5DC,
};

inline constexpr ErrCode kErrOwnBit = 0x02000000;

constexpr ErrCode Err_Make(ErrFacilityId facility, uint32_t code,
                           ErrSeverity severity = ErrSeverity::kError) {
  return static_cast<uint32_t>(severity) << 30 | kErrOwnBit |
         static_cast<uint32_t>(facility) << 16 | (code & 0xFFFF);
}

constexpr ErrCode Err_Make(ErrFacilityId facility, ErrCommon code,
                           ErrSeverity severity = ErrSeverity::kError) {
  return Err_Make(facility, static_cast<uint32_t>(code), severity);
}

// A Windows or WinSock error number.
constexpr ErrCode Err_FromSystem(uint32_t error) { return Err_Make(ErrFacilityId::kSystem, error); }

// GetLastError() as a failure. The native build translates errno to the Windows number.
ErrCode Err_LastSystemError();

constexpr ErrSeverity Err_Severity(ErrCode code) { return static_cast<ErrSeverity>(code >> 30); }
constexpr ErrFacilityId Err_Facility(ErrCode code) {
  return static_cast<ErrFacilityId>(code >> 16 & 0x1FF);
}
constexpr uint32_t Err_Number(ErrCode code) { return code & 0xFFFF; }
constexpr bool Err_IsOwn(ErrCode code) { return (code & 0x3E000000) == kErrOwnBit; }

// Warnings count as success.
constexpr bool Err_Failed(ErrCode code) { return (code & 0x80000000) != 0; }
constexpr bool Err_Succeeded(ErrCode code) { return !Err_Failed(code); }
constexpr bool Err_IsWarning(ErrCode code) { return Err_Severity(code) == ErrSeverity::kWarning; }

// Whether `code` is this common code, in whichever of our facilities.
constexpr bool Err_Is(ErrCode code, ErrCommon common) {
  return Err_IsOwn(code) && Err_Facility(code) != ErrFacilityId::kSystem &&
         Err_Number(code) == static_cast<uint32_t>(common);
}
constexpr bool Err_IsCancelled(ErrCode code) { return Err_Is(code, ErrCommon::kCancelled); }

// Overloaded for other result types, so that RETURN_IF_FAILED takes them too.
constexpr ErrCode Err_CodeOf(ErrCode code) { return code; }

#define RETURN_IF_FAILED(expression)                                                     \
  do {                                                                                   \
    if (const ErrCode failed_code_ = Err_CodeOf(expression); Err_Failed(failed_code_)) { \
      return failed_code_;                                                               \
    }                                                                                    \
  } while (false)

// Runs `work` and turns exhausted memory into the facility's code. Every flat interface wraps
// its calls in this, so that no exception crosses it.
template <typename Work>
ErrCode Err_Guard(ErrFacilityId facility, Work&& work) {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    return Err_Make(facility, ErrCommon::kOutOfMemory);
  } catch (const std::length_error&) {
    return Err_Make(facility, ErrCommon::kOutOfMemory);
  }
}
