#pragma once

#include <cstdint>
#include <string>

#include "base/error.h"
#include "base/error_registry.h"
#include "base/filters/damage.h"
#include "base/text/format.h"

// The results of the formats in the "FormatBase" facility.

constexpr ErrCode Codec_FormatError(ErrCommon code, ErrSeverity severity = ErrSeverity::kError) {
  return Err_Make(ErrFacilityId::kFormatBase, code, severity);
}

inline constexpr ErrCode kErrFormatArgument = Codec_FormatError(ErrCommon::kInvalidArgument);
inline constexpr ErrCode kErrFormatInvalid = Codec_FormatError(ErrCommon::kInvalidFileFormat);
inline constexpr ErrCode kErrFormatUnsupported =
    Codec_FormatError(ErrCommon::kUnsupportedFileFormat);
inline constexpr ErrCode kErrFormatPageNumber = Codec_FormatError(ErrCommon::kInvalidPageNumber);
// A file damaged or cut short, as every decoder's damage report says it.
inline constexpr ErrCode kErrFormatCorrupted = kErrDataDamaged;
inline constexpr ErrCode kWarnFormatCorrupted = kWarnDataDamaged;
// An image type or option value that the format cannot write.
inline constexpr ErrCode kErrFormatImageType = Codec_FormatError(ErrCommon::kInternalError);
inline constexpr ErrCode kErrFormatOption = Codec_FormatError(ErrCommon::kInvalidFormatId);
inline constexpr ErrCode kErrFormatCancelled = Codec_FormatError(ErrCommon::kCancelled);
inline constexpr ErrCode kErrFormatTooLarge = Codec_FormatError(ErrCommon::kTooLarge);
inline constexpr ErrCode kErrFormatZipInit = Err_Make(ErrFacilityId::kFormatBase, 0x2710);
inline constexpr ErrCode kErrFormatCompression = Err_Make(ErrFacilityId::kFormatBase, 0x2712);

// Both codes always carry a subject: what the file holds that we do not read, and the size that
// was refused.
inline ErrCode Codec_Unsupported(std::string what) {
  return Err_FailWith(kErrFormatUnsupported, std::move(what));
}
inline ErrCode Codec_TooLarge(std::string what) {
  return Err_FailWith(kErrFormatTooLarge, std::move(what));
}
inline std::string Codec_PixelsText(uint64_t width, uint64_t height) {
  return Str_FormatA("%u x %u pixels", width, height);
}
// Why a file's own size is refused.
inline std::string Codec_ClaimedSizeText(uint64_t width, uint64_t height) {
  return "the file claims " + Codec_PixelsText(width, height) + ", more than the program handles";
}
// A page too large for the format to write, and what the format holds, such as "the 65535 x 65535
// pixels that a GIF file holds".
inline ErrCode Codec_TooLarge(uint64_t width, uint64_t height, std::string_view most) {
  return Codec_TooLarge(Codec_PixelsText(width, height) + ", more than " + std::string(most));
}
