#pragma once

#include "base/error.h"

// The results of the JPEG, JPEG 2000 and JBIG2 coders, in the "Codecs" facility.

constexpr ErrCode Codec_CoderError(ErrCommon code, ErrSeverity severity = ErrSeverity::kError) {
  return Err_Make(ErrFacilityId::kCodecs, code, severity);
}

inline constexpr ErrCode kErrCodecsArgument = Codec_CoderError(ErrCommon::kInvalidArgument);
inline constexpr ErrCode kErrCodecsInvalid = Codec_CoderError(ErrCommon::kInvalidFileFormat);
inline constexpr ErrCode kErrCodecsUnsupported =
    Codec_CoderError(ErrCommon::kUnsupportedFileFormat);
inline constexpr ErrCode kErrCodecsPageNumber = Codec_CoderError(ErrCommon::kInvalidPageNumber);
inline constexpr ErrCode kErrCodecsCorrupted = Codec_CoderError(ErrCommon::kFileCorrupted);
inline constexpr ErrCode kWarnCodecsCorrupted =
    Codec_CoderError(ErrCommon::kFileCorrupted, ErrSeverity::kWarning);
inline constexpr ErrCode kErrCodecsColorSpace = Codec_CoderError(ErrCommon::kUnsupportedColorSpace);
inline constexpr ErrCode kErrCodecsCompression = Codec_CoderError(ErrCommon::kCompressionError);
inline constexpr ErrCode kErrCodecsTooLarge = Codec_CoderError(ErrCommon::kTooLarge);
