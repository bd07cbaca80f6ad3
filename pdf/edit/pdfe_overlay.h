#pragma once

// What the writer draws onto an open document: watermarks and a signature.

#include <string>
#include <vector>

#include "pdf/edit/pdfe.h"
#include "pdf/writer/pdfw_types.h"

struct _CERT_CONTEXT;

// kErrEditInvalidArgument when the record selects no page. Pages that were finished before a
// failure keep their watermark. `unshown`, when given, gets the characters of its text that no
// font has.
ErrCode PDFE_AddWatermark(CPdfEditDocument* document, const WatermarkRecord& record,
                          std::u32string* unshown = nullptr);

// The full names of the fields that hold a signature, in the order of the form. A file written
// anew breaks every one of them: their signed bytes are no longer the file's.
ErrCode PDFE_ListSignedFields(CPdfEditDocument* document, std::vector<WString>* names);

// Add one signature field, whose value is computed by every later save. On a rotated page the
// rectangle lies in the crop box as it is shown.
ErrCode PDFE_SignWithStoreCertificate(CPdfEditDocument* document, const _CERT_CONTEXT* certificate,
                                      uint32_t page, const PdfwSignatureInfo& info);
ErrCode PDFE_SignWithCertificateFile(CPdfEditDocument* document, WStringView pfx_path,
                                     WStringView password, uint32_t page,
                                     const PdfwSignatureInfo& info);
