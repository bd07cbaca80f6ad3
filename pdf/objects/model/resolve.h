#pragma once

#include "pdf/objects/model/object.h"

class CPdfStream;

// Following references. Every function loads the objects on its way and takes a null value; it
// returns null when it fails, and sets the optional result: kErrObjWrongValue for a null pointer,
// kErrObjWrongType for another kind, kErrObjStructure for a loop, or the code of a failed load.

using PdfKindMask = uint32_t;
constexpr PdfKindMask Pdf_KindBit(PdfObjectKind kind) { return 1u << static_cast<int>(kind); }

inline constexpr PdfKindMask kPdfMaskBoolean = Pdf_KindBit(PdfObjectKind::kBoolean);
inline constexpr PdfKindMask kPdfMaskInteger = Pdf_KindBit(PdfObjectKind::kInteger);
inline constexpr PdfKindMask kPdfMaskReal = Pdf_KindBit(PdfObjectKind::kReal);
inline constexpr PdfKindMask kPdfMaskNumber = kPdfMaskInteger | kPdfMaskReal;
inline constexpr PdfKindMask kPdfMaskName = Pdf_KindBit(PdfObjectKind::kName);
inline constexpr PdfKindMask kPdfMaskString = Pdf_KindBit(PdfObjectKind::kString);
inline constexpr PdfKindMask kPdfMaskArray = Pdf_KindBit(PdfObjectKind::kArray);
inline constexpr PdfKindMask kPdfMaskDictionary = Pdf_KindBit(PdfObjectKind::kDictionary);

CPdfObject* Pdf_ResolveAs(const CPdfObject* value, PdfKindMask mask, ErrCode* result = nullptr);
CPdfDictionary* Pdf_ResolveDictionary(const CPdfObject* value, ErrCode* result = nullptr);
CPdfArray* Pdf_ResolveArray(const CPdfObject* value, ErrCode* result = nullptr);
CPdfStream* Pdf_ResolveStream(const CPdfObject* value, ErrCode* result = nullptr);

// The first value that is no reference. `holder` receives the last object passed, if any.
CPdfObject* Pdf_Dereference(const CPdfObject* value, CPdfIndirectObject** holder,
                            ErrCode* result = nullptr);
CPdfObject* Pdf_DereferenceValue(const CPdfObject* value, ErrCode* result = nullptr);
