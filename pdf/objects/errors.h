#pragma once

#include "base/error.h"

// A success: the file was read with the user password, and its owner's rights are withheld.
inline constexpr ErrCode kPdfReadRestricted = 1;
inline constexpr ErrCode kErrPdfInvalidArgument =
    Err_Make(ErrFacilityId::kParser, ErrCommon::kInvalidArgument);
inline constexpr ErrCode kErrPdfFileFormat =
    Err_Make(ErrFacilityId::kParser, ErrCommon::kInvalidFileFormat);
inline constexpr ErrCode kErrPdfNotReady =
    Err_Make(ErrFacilityId::kParser, ErrCommon::kInternalError);
inline constexpr ErrCode kErrPdfCancelled = Err_Make(ErrFacilityId::kParser, ErrCommon::kCancelled);
inline constexpr ErrCode kErrPdfOutOfMemory =
    Err_Make(ErrFacilityId::kParser, ErrCommon::kOutOfMemory);
inline constexpr ErrCode kErrPdfRequiredMissing = Err_Make(ErrFacilityId::kParser, 10006);
inline constexpr ErrCode kErrPdfWrongKind = Err_Make(ErrFacilityId::kParser, 10007);
inline constexpr ErrCode kErrPdfBadValue = Err_Make(ErrFacilityId::kParser, 10008);
inline constexpr ErrCode kWarnPdfNotSet =
    Err_Make(ErrFacilityId::kParser, 10010, ErrSeverity::kWarning);
inline constexpr ErrCode kWarnPdfValueAdjusted =
    Err_Make(ErrFacilityId::kParser, 10011, ErrSeverity::kWarning);
inline constexpr ErrCode kErrPdfBadCalcOperator = Err_Make(ErrFacilityId::kParser, 10012);
inline constexpr ErrCode kErrPdfShortStream = Err_Make(ErrFacilityId::kParser, 10013);
inline constexpr ErrCode kErrPdfBadColorSpace = Err_Make(ErrFacilityId::kParser, 10014);
inline constexpr ErrCode kErrPdfBadAcroForm = Err_Make(ErrFacilityId::kParser, 10015);
inline constexpr ErrCode kErrPdfBadField = Err_Make(ErrFacilityId::kParser, 10016);
inline constexpr ErrCode kErrPdfBadFont = Err_Make(ErrFacilityId::kParser, 10099);
inline constexpr ErrCode kErrPdfUnsupportedFont = Err_Make(ErrFacilityId::kParser, 10100);
inline constexpr ErrCode kErrPdfEndOfData = Err_Make(ErrFacilityId::kParser, 10148);
inline constexpr ErrCode kErrPdfBadToken = Err_Make(ErrFacilityId::kParser, 10149);
inline constexpr ErrCode kErrPdfUnknownCryptFilter = Err_Make(ErrFacilityId::kParser, 10153);
inline constexpr ErrCode kErrPdfWrongPassword = Err_Make(ErrFacilityId::kParser, 10154);
inline constexpr ErrCode kErrPdfBadStructure = Err_Make(ErrFacilityId::kParser, 10155);
inline constexpr ErrCode kErrPdfBadEncryptDictionary = Err_Make(ErrFacilityId::kParser, 10156);
inline constexpr ErrCode kErrPdfPasswordRequired = Err_Make(ErrFacilityId::kParser, 10157);
inline constexpr ErrCode kErrPdfNotEncrypted = Err_Make(ErrFacilityId::kParser, 10158);
inline constexpr ErrCode kErrPdfBadObjectStream = Err_Make(ErrFacilityId::kParser, 10159);
inline constexpr ErrCode kErrPdfBadXref = Err_Make(ErrFacilityId::kParser, 10161);
inline constexpr ErrCode kErrPdfBadDecodeParms = Err_Make(ErrFacilityId::kParser, 10162);
inline constexpr ErrCode kErrPdfXrefNotFound = Err_Make(ErrFacilityId::kParser, 10163);
inline constexpr ErrCode kErrPdfNotRead = Err_Make(ErrFacilityId::kParser, 10165);
inline constexpr ErrCode kErrPdfBadStreamNumber = Err_Make(ErrFacilityId::kParser, 10166);
// With the filter as its subject (Err_SetSubject).
inline constexpr ErrCode kErrPdfUnsupportedFilter = Err_Make(ErrFacilityId::kParser, 10169);
// Revisions 5 and 6 of the standard security handler.
inline constexpr ErrCode kErrPdfAes256 = Err_Make(ErrFacilityId::kParser, 10170);
// No "%PDF-" in the first bytes, where a file's header stands, and no reference table.
inline constexpr ErrCode kErrPdfNotPdf = Err_Make(ErrFacilityId::kParser, 10171);
