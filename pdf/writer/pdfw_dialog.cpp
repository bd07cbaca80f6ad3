#include "pdf/writer/pdfw_dialog.h"

#include <atomic>

#include "pdf/writer/document/document.h"
#include "pdf/writer/flat_call.h"

namespace {

std::atomic<PdfwSaveDialog> g_save_dialog;

constexpr uint32_t BitIf(bool condition, uint32_t bit) { return condition ? bit : 0; }

ErrCode AskForPath(CPdfWriterDocument* document, uint32_t save_flags, WString* path) {
  const PdfwSaveDialog dialog = g_save_dialog;
  if (!dialog) return kErrWrtNotSupported;
  return dialog(document, path, save_flags & kPdfwSaveAskOverwrite) ? kOk : kErrWrtCancelled;
}

}  // namespace

void PDFW_SetSaveDialog(PdfwSaveDialog dialog) { g_save_dialog = dialog; }

ErrCode PDFW_SaveToFile(CPdfWriterDocument* document, WStringView path, uint32_t save_flags,
                        WString* chosen_path) {
  return Wrt_Call(document, [&] {
    WString target(path);
    const bool asks = save_flags & kPdfwSaveAskName;
    if (asks) {
      RETURN_IF_FAILED(AskForPath(document, save_flags, &target));
      if (chosen_path) *chosen_path = target;
    }
    if (save_flags & kPdfwSaveNameOnly) return asks ? kOk : kErrWrtInvalidArgument;
    RETURN_IF_FAILED(document->SaveToFileName(target));
    if (save_flags & kPdfwSaveThenOpen) Wrt_OpenWithShell(target);
    return kOk;
  });
}

ErrCode PDFW_GetPageCount(CPdfWriterDocument* document) {
  return Wrt_Call(document, [&] { return static_cast<ErrCode>(document->GetPageCount()); });
}

ErrCode PDFW_GetVersion(CPdfWriterDocument* document, int* compatibility) {
  return Wrt_Call(document, [&] {
    if (compatibility) *compatibility = document->Settings().Compatibility();
    return document->Settings().Version();
  });
}

ErrCode PDFW_GetInfo(CPdfWriterDocument* document, WStringView key, WString* value) {
  if (!value) return kErrWrtInvalidArgument;
  return Wrt_Call(document, [&] { *value = document->Info().Get(key); });
}

ErrCode PDFW_GetSecurity(CPdfWriterDocument* document, PdfwSecurityState* state) {
  if (!state) return kErrWrtInvalidArgument;
  return Wrt_Call(document, [&] {
    const PdfSecuritySettings& security = document->Settings().Security();
    *state = {security.kind != PdfEncryptionKind::kNone, security.key_length, security.permissions,
              security.user_password, security.owner_password};
  });
}

ErrCode PDFW_SetPermissions40(CPdfWriterDocument* document, bool annotate, bool copy, bool modify,
                              bool print) {
  return PDFW_SetEncryption(document, 40,
                            BitIf(annotate, kPdfwAllowAnnotate) | BitIf(copy, kPdfwAllowCopy) |
                                BitIf(modify, kPdfwAllowModify) | BitIf(print, kPdfwAllowPrint));
}

ErrCode PDFW_SetPermissions128(CPdfWriterDocument* document, bool accessibility, bool copy,
                               PdfwChanges changes, PdfwPrinting printing) {
  return PDFW_SetEncryption(document, 128,
                            BitIf(accessibility, kPdfwAllowAccessibility) |
                                BitIf(copy, kPdfwAllowCopy) | PDFW_ChangesPermissions(changes) |
                                PDFW_PrintingPermissions(printing));
}
