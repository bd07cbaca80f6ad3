#pragma once

// What the Save As dialog of PDFW_SaveToFile needs. The dialog lives above the writer.

#include "pdf/writer/pdfw.h"
#include "pdf/writer/pdfw_rights.h"

// Starts on `*path` and stores the answer there; false when the user cancels.
using PdfwSaveDialog = bool (*)(CPdfWriterDocument* document, WString* path, bool ask_overwrite);

// Without a dialog, kPdfwSaveAskName gives kErrWrtNotSupported.
void PDFW_SetSaveDialog(PdfwSaveDialog dialog);

struct PdfwSecurityState {
  bool encrypted = false;
  int key_length = 40;
  uint32_t permissions = 0;
  std::string user_password;
  std::string owner_password;
};

// Returns the count.
ErrCode PDFW_GetPageCount(CPdfWriterDocument* document);
// Returns the version.
ErrCode PDFW_GetVersion(CPdfWriterDocument* document, int* compatibility);
ErrCode PDFW_GetInfo(CPdfWriterDocument* document, WStringView key, WString* value);
ErrCode PDFW_GetSecurity(CPdfWriterDocument* document, PdfwSecurityState* state);
ErrCode PDFW_SetPermissions40(CPdfWriterDocument* document, bool annotate, bool copy, bool modify,
                              bool print);
ErrCode PDFW_SetPermissions128(CPdfWriterDocument* document, bool accessibility, bool copy,
                               PdfwChanges changes, PdfwPrinting printing);
