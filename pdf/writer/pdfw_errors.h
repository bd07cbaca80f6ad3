#pragma once

#include "base/error.h"

constexpr ErrCode Wrt_Error(ErrCommon code) { return Err_Make(ErrFacilityId::kWriter, code); }
constexpr ErrCode Wrt_Error(uint32_t code) { return Err_Make(ErrFacilityId::kWriter, code); }

inline constexpr ErrCode kErrWrtInvalidArgument = Wrt_Error(ErrCommon::kInvalidArgument);
inline constexpr ErrCode kErrWrtInternal = Wrt_Error(ErrCommon::kInternalError);
inline constexpr ErrCode kErrWrtCancelled = Wrt_Error(ErrCommon::kCancelled);
inline constexpr ErrCode kErrWrtTooLarge = Wrt_Error(ErrCommon::kTooLarge);
inline constexpr ErrCode kErrWrtNotSupported = Wrt_Error(ErrCommon::kNotSupported);

inline constexpr ErrCode kErrWrtVersionTooLow = Wrt_Error(10001);
inline constexpr ErrCode kErrWrtImageFormat = Wrt_Error(10002);
inline constexpr ErrCode kErrWrtImageClosed = Wrt_Error(10003);
inline constexpr ErrCode kErrWrtMetafileParsing = Wrt_Error(10004);
inline constexpr ErrCode kErrWrtInvalidMetafile = Wrt_Error(10005);
inline constexpr ErrCode kErrWrtInvalidObjectId = Wrt_Error(10006);
inline constexpr ErrCode kErrWrtNoPath = Wrt_Error(10007);
inline constexpr ErrCode kErrWrtNoTextObject = Wrt_Error(10008);
inline constexpr ErrCode kErrWrtStateLevel = Wrt_Error(10010);
inline constexpr ErrCode kErrWrtInvalidFontId = Wrt_Error(10014);
inline constexpr ErrCode kErrWrtNoPages = Wrt_Error(10020);
inline constexpr ErrCode kErrWrtAlreadySigned = Wrt_Error(10021);
inline constexpr ErrCode kErrWrtPageIndex = 0x80000002;

inline constexpr ErrCode kWarnWrtNoTextLeft =
    Err_Make(ErrFacilityId::kWriter, ErrCommon::kInvalidArgument, ErrSeverity::kWarning);
