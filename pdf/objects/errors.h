#pragma once

#include "base/error.h"

// The results of the object model, the parser and the serialisers.

template <typename Number>
constexpr ErrCode Pdf_ParserCode(Number number, ErrSeverity severity = ErrSeverity::kError) {
  return Err_Make(ErrFacilityId::kParser, number, severity);
}

inline constexpr ErrCode kErrObjInvalidArgument = Pdf_ParserCode(ErrCommon::kInvalidArgument);
inline constexpr ErrCode kErrObjFileFormat = Pdf_ParserCode(ErrCommon::kInvalidFileFormat);
inline constexpr ErrCode kErrObjInternal = Pdf_ParserCode(ErrCommon::kInternalError);
inline constexpr ErrCode kErrObjCancelled = Pdf_ParserCode(ErrCommon::kCancelled);
inline constexpr ErrCode kErrObjOutOfMemory = Pdf_ParserCode(ErrCommon::kOutOfMemory);
inline constexpr ErrCode kErrObjTooLarge = Pdf_ParserCode(ErrCommon::kTooLarge);
inline constexpr ErrCode kErrObjNotImplemented = Pdf_ParserCode(ErrCommon::kNotImplemented);

inline constexpr ErrCode kErrObjAlreadyWritten = Pdf_ParserCode(10003);
inline constexpr ErrCode kErrObjMissingProperty = Pdf_ParserCode(10006);
inline constexpr ErrCode kErrObjWrongType = Pdf_ParserCode(10007);
inline constexpr ErrCode kErrObjWrongValue = Pdf_ParserCode(10008);
inline constexpr ErrCode kErrObjNumber = Pdf_ParserCode(10009);
inline constexpr ErrCode kWarnObjPropertyNotSet = Pdf_ParserCode(10010, ErrSeverity::kWarning);
inline constexpr ErrCode kWarnObjValueAdjusted = Pdf_ParserCode(10011, ErrSeverity::kWarning);
inline constexpr ErrCode kErrObjCalcOperator = Pdf_ParserCode(10012);
inline constexpr ErrCode kErrObjNotEnoughData = Pdf_ParserCode(10013);
inline constexpr ErrCode kErrObjColorSpace = Pdf_ParserCode(10014);
inline constexpr ErrCode kErrObjAcroForm = Pdf_ParserCode(10015);
inline constexpr ErrCode kErrObjFormField = Pdf_ParserCode(10016);
inline constexpr ErrCode kErrObjFontStructure = Pdf_ParserCode(10099);
inline constexpr ErrCode kErrObjFontType = Pdf_ParserCode(10100);
inline constexpr ErrCode kErrObjUnknownOperator = Pdf_ParserCode(10119);
inline constexpr ErrCode kErrObjContentState = Pdf_ParserCode(10120);
inline constexpr ErrCode kErrObjOperands = Pdf_ParserCode(10121);
inline constexpr ErrCode kErrObjEndOfData = Pdf_ParserCode(10148);
inline constexpr ErrCode kErrObjToken = Pdf_ParserCode(10149);
inline constexpr ErrCode kErrObjNoInput = Pdf_ParserCode(10151);
inline constexpr ErrCode kErrObjNoPassword = Pdf_ParserCode(10152);
inline constexpr ErrCode kErrObjCryptFilter = Pdf_ParserCode(10153);
inline constexpr ErrCode kErrObjWrongPassword = Pdf_ParserCode(10154);
inline constexpr ErrCode kErrObjStructure = Pdf_ParserCode(10155);
inline constexpr ErrCode kErrObjEncryptDictionary = Pdf_ParserCode(10156);
inline constexpr ErrCode kErrObjPasswordRequired = Pdf_ParserCode(10157);
inline constexpr ErrCode kErrObjNotEncrypted = Pdf_ParserCode(10158);
inline constexpr ErrCode kErrObjObjectStream = Pdf_ParserCode(10159);
inline constexpr ErrCode kErrObjXref = Pdf_ParserCode(10161);
inline constexpr ErrCode kErrObjDecodeParms = Pdf_ParserCode(10162);
inline constexpr ErrCode kErrObjXrefNotFound = Pdf_ParserCode(10163);
inline constexpr ErrCode kErrObjNotRead = Pdf_ParserCode(10165);
inline constexpr ErrCode kErrObjStreamNumber = Pdf_ParserCode(10166);
inline constexpr ErrCode kErrObjStreamOffset = Pdf_ParserCode(10168);
inline constexpr ErrCode kWarnObjSkip = Pdf_ParserCode(10499, ErrSeverity::kWarning);

// The success of a read that needed a password.
inline constexpr ErrCode kObjReadAfterPassword = 2;

// For functions that return a pointer and have an optional result parameter.
inline decltype(nullptr) Pdf_Report(ErrCode* result, ErrCode code) {
  if (result) *result = code;
  return nullptr;
}
