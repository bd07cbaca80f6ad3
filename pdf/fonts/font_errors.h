#pragma once

#include "base/error.h"

// The font engine answers in the writer's facility.
inline constexpr ErrCode kErrFontInvalid = Err_Make(ErrFacilityId::kWriter, 10011);
inline constexpr ErrCode kErrFontName = Err_Make(ErrFacilityId::kWriter, 10013);
inline constexpr ErrCode kErrFontType1Files = Err_Make(ErrFacilityId::kWriter, 10015);
inline constexpr ErrCode kErrFontType1Name = Err_Make(ErrFacilityId::kWriter, 10016);
inline constexpr ErrCode kErrFontData = Err_Make(ErrFacilityId::kWriter, 10017);
inline constexpr ErrCode kErrFontFileSize =
    Err_Make(ErrFacilityId::kWriter, ErrCommon::kInvalidFileSize);
inline constexpr ErrCode kErrFontTable =
    Err_Make(ErrFacilityId::kCommon, ErrCommon::kInvalidArgument);
