#pragma once

#include "base/error.h"

inline constexpr ErrCode kErrEditInvalidArgument =
    Err_Make(ErrFacilityId::kEditor, ErrCommon::kInvalidArgument);
inline constexpr ErrCode kErrEditCancelled =
    Err_Make(ErrFacilityId::kEditor, ErrCommon::kCancelled, ErrSeverity::kFailure);
inline constexpr ErrCode kErrEditOutOfMemory =
    Err_Make(ErrFacilityId::kEditor, ErrCommon::kOutOfMemory, ErrSeverity::kFailure);
inline constexpr ErrCode kErrEditNotRead = Err_Make(ErrFacilityId::kEditor, 10000);
inline constexpr ErrCode kErrEditWrongPage = Err_Make(ErrFacilityId::kEditor, 10001);
inline constexpr ErrCode kErrEditNoPages = Err_Make(ErrFacilityId::kEditor, 10002);
inline constexpr ErrCode kErrEditInternal = Err_Make(ErrFacilityId::kEditor, 10004);
inline constexpr ErrCode kErrEditNoBookmarks = Err_Make(ErrFacilityId::kEditor, 10005);
inline constexpr ErrCode kErrEditBadHandle = Err_Make(ErrFacilityId::kEditor, 10006);
inline constexpr ErrCode kErrEditNoSuchBookmark = Err_Make(ErrFacilityId::kEditor, 10007);
inline constexpr ErrCode kErrEditBadDestination = Err_Make(ErrFacilityId::kEditor, 10009);
inline constexpr ErrCode kErrEditReadSequence = Err_Make(ErrFacilityId::kEditor, 10010);
inline constexpr ErrCode kErrEditWatermark = Err_Make(ErrFacilityId::kEditor, 10014);
inline constexpr ErrCode kErrEditWrongKind = Err_Make(ErrFacilityId::kEditor, 10016);
inline constexpr ErrCode kErrEditBadIndex = Err_Make(ErrFacilityId::kEditor, 10017);
inline constexpr ErrCode kErrEditBadPage = Err_Make(ErrFacilityId::kEditor, 10018);
inline constexpr ErrCode kErrEditBadStructure = Err_Make(ErrFacilityId::kEditor, 10022);
inline constexpr ErrCode kErrEditAlreadySigned = Err_Make(ErrFacilityId::kEditor, 10031);
inline constexpr ErrCode kErrEditOwnerPasswordRequired = Err_Make(ErrFacilityId::kEditor, 10032);
inline constexpr ErrCode kWarnEditNotSet =
    Err_Make(ErrFacilityId::kEditor, 10099, ErrSeverity::kWarning);
inline constexpr ErrCode kWarnEditNotEncrypted =
    Err_Make(ErrFacilityId::kEditor, 10102, ErrSeverity::kWarning);
inline constexpr ErrCode kWarnEditNoInfo =
    Err_Make(ErrFacilityId::kEditor, 10105, ErrSeverity::kWarning);
inline constexpr ErrCode kWarnEditSamePlace =
    Err_Make(ErrFacilityId::kEditor, 10106, ErrSeverity::kWarning);

// Of text and image extraction.
inline constexpr ErrCode kErrEditImage = Err_Make(ErrFacilityId::kEditor, 10011);
inline constexpr ErrCode kErrEditImageNumber = Err_Make(ErrFacilityId::kEditor, 10012);
inline constexpr ErrCode kErrEditImageFormat = Err_Make(ErrFacilityId::kEditor, 10013);
// A picture larger than the program handles; the subject tells its size.
inline constexpr ErrCode kErrEditImageTooLarge =
    Err_Make(ErrFacilityId::kEditor, ErrCommon::kTooLarge);
inline constexpr ErrCode kErrEditFont = Err_Make(ErrFacilityId::kEditor, 10021);
inline constexpr ErrCode kErrEditCallSequence = Err_Make(ErrFacilityId::kEditor, 10030);
inline constexpr ErrCode kErrEditNotImplemented =
    Err_Make(ErrFacilityId::kEditor, ErrCommon::kNotImplemented);
inline constexpr ErrCode kWarnEditPartialImage =
    Err_Make(ErrFacilityId::kEditor, 10011, ErrSeverity::kWarning);
// A font stream that decodes in part; the subject names the font and what of it.
inline constexpr ErrCode kWarnEditPartialFont =
    Err_Make(ErrFacilityId::kEditor, 10021, ErrSeverity::kWarning);
inline constexpr ErrCode kWarnEditNoImages =
    Err_Make(ErrFacilityId::kEditor, 10103, ErrSeverity::kWarning);
inline constexpr ErrCode kWarnEditEndOfContent =
    Err_Make(ErrFacilityId::kParser, 10148, ErrSeverity::kWarning);
// A page reached a bound on what is read of it; the subject says what was left out.
inline constexpr ErrCode kWarnEditLeftOut =
    Err_Make(ErrFacilityId::kEditor, 10107, ErrSeverity::kWarning);
// A page that draws pictures only inline, in its content, which extraction leaves out.
inline constexpr ErrCode kWarnEditInlinePicturesOnly =
    Err_Make(ErrFacilityId::kEditor, 10108, ErrSeverity::kWarning);
// A font draws glyphs that stand for no known character; the subject names the font.
inline constexpr ErrCode kWarnEditUnknownText =
    Err_Make(ErrFacilityId::kEditor, 10109, ErrSeverity::kWarning);
inline constexpr ErrCode kWarnEditNoThumbnail =
    Err_Make(ErrFacilityId::kEditor, 10104, ErrSeverity::kWarning);
// A page laid over others without its annotations had some.
inline constexpr ErrCode kWarnEditAnnotationsLeftOut =
    Err_Make(ErrFacilityId::kEditor, 10109, ErrSeverity::kWarning);

// The parser's results that callers act on.
inline constexpr ErrCode kErrEditValueMissing = Err_Make(ErrFacilityId::kParser, 10006);
inline constexpr ErrCode kErrEditWrongPassword = Err_Make(ErrFacilityId::kParser, 10154);
inline constexpr ErrCode kErrEditPasswordRequired = Err_Make(ErrFacilityId::kParser, 10157);
