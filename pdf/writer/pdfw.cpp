#include "pdf/writer/pdfw.h"

#include "base/error_registry.h"
#include "base/io/file_system.h"
#include "base/memory.h"
#include "imaging/core/iqv_page.h"
#include "pdf/fonts/system_fonts.h"
#include "pdf/writer/document/document.h"
#include "pdf/writer/flat_call.h"
#include "pdf/writer/signing/signature.h"

ErrCode PDFW_NewDocument(PdfwDocumentPtr* document) {
  return Wrt_Call(document, [&] { document->reset(new CPdfWriterDocument); });
}

ErrCode PDFW_NewDocument(CPdfWriterDocument** document) {
  return Wrt_Call(document, [&] { *document = new CPdfWriterDocument; });
}

ErrCode PDFW_CreateDocument(CPdfWriterDocument** document) { return PDFW_NewDocument(document); }

ErrCode PDFW_ReleaseDocument(CPdfWriterDocument* document) {
  return Wrt_Call(document, [&] {
    delete document;
    Mem_Trim();
  });
}

ErrCode PDFW_SetProgressCallback(CPdfWriterDocument* document, ProgressCallback callback) {
  return Wrt_Call(document, [&] { document->Progress().SetCallback(std::move(callback)); });
}

ErrCode PDFW_SetVersion(CPdfWriterDocument* document, int version, int compatibility) {
  return Wrt_Call(document,
                  [&] { return document->Settings().SetVersion(version, compatibility); });
}

ErrCode PDFW_SetPageLayout(CPdfWriterDocument* document, PdfwPageLayout layout) {
  return Wrt_Call(document, [&] { return document->Settings().SetPageLayout(layout); });
}

ErrCode PDFW_SetPageMode(CPdfWriterDocument* document, PdfwPageMode mode) {
  return Wrt_Call(document, [&] { return document->Settings().SetPageMode(mode); });
}

ErrCode PDFW_SetViewerPreferences(CPdfWriterDocument* document, uint32_t viewer_flags) {
  return Wrt_Call(document,
                  [&] { return document->Settings().SetViewerPreferences(viewer_flags); });
}

ErrCode PDFW_SetLinkDetection(CPdfWriterDocument* document, bool on) {
  return Wrt_Call(document, [&] { return document->Settings().SetLinkDetection(on); });
}

ErrCode PDFW_SetJbig2Method(CPdfWriterDocument* document, uint32_t method) {
  return Wrt_Call(document, [&] { return document->Settings().SetJbig2Method(method); });
}

ErrCode PDFW_SetInfo(CPdfWriterDocument* document, WStringView key, WStringView value) {
  if (key.empty()) return kErrWrtInvalidArgument;
  return Wrt_Call(document, [&] { document->Info().Set(key, value); });
}

ErrCode PDFW_SetCompression(CPdfWriterDocument* document, bool compress_content, bool ascii,
                            uint32_t color_method, uint32_t quality, uint32_t indexed_method,
                            uint32_t mono_method) {
  return Wrt_Call(document, [&] {
    return document->Settings().SetCompression(
        {compress_content, ascii, color_method, quality, indexed_method, mono_method});
  });
}

ErrCode PDFW_SetFontOptions(CPdfWriterDocument* document, bool embed, bool subset,
                            bool to_unicode) {
  return Wrt_Call(document, [&] { document->Fonts().SetOptions({embed, subset, to_unicode}); });
}

ErrCode PDFW_SetPasswords(CPdfWriterDocument* document, bool on, std::string_view user,
                          std::string_view owner) {
  return Wrt_Call(document, [&] { document->Settings().SetPasswords(on, user, owner); });
}

ErrCode PDFW_SetEncryption(CPdfWriterDocument* document, int key_length, uint32_t permissions) {
  return Wrt_Call(document,
                  [&] { return document->Settings().SetEncryption(key_length, permissions); });
}

ErrCode PDFW_AddWatermark(CPdfWriterDocument* document, const WatermarkRecord& record) {
  return Wrt_Call(document, [&] { return document->AddWatermark(record); });
}

ErrCode PDFW_AddPage(CPdfWriterDocument* document, double width, double height,
                     CPdfWriterPage** page) {
  if (!page) return kErrWrtInvalidArgument;
  return Wrt_Call(document, [&] { *page = &document->AddPage({width, height}); });
}

ErrCode PDFW_DeletePage(CPdfWriterDocument* document, uint32_t index) {
  return Wrt_Call(document, [&] {
    RETURN_IF_FAILED(document->DeletePage(index));
    return static_cast<ErrCode>(document->GetPageCount());
  });
}

ErrCode PDFW_AddImage(CPdfWriterDocument* document, CImagePage* picture, bool keep,
                      uint32_t* index) {
  ImagePagePtr owned(keep ? nullptr : picture);
  if (!picture || !index) return kErrWrtInvalidArgument;
  *index = 0;
  return Wrt_Call(document, [&] {
    if (keep) RETURN_IF_FAILED(IQV_CopyPage(picture, &owned));
    return document->AddImage(std::move(owned), index);
  });
}

ErrCode PDFW_SetImageJpegData(CPdfWriterDocument* document, uint32_t index,
                              std::unique_ptr<CStream> jpeg) {
  return Wrt_Call(document, [&] { return document->SetImageJpegData(index, std::move(jpeg)); });
}

ErrCode PDFW_PrepareImage(CPdfWriterDocument* document, uint32_t index) {
  return Wrt_Call(document, [&] { return document->PrepareImage(index); });
}

ErrCode PDFW_HoldsJbig2Pictures(CPdfWriterDocument* document, bool* holds) {
  if (!holds) return kErrWrtInvalidArgument;
  return Wrt_Call(document, [&] { *holds = document->HoldsJbig2Pictures(); });
}

ErrCode PDFW_AddFont(CPdfWriterDocument* document, uint32_t weight, bool italic, WStringView face,
                     int* font_id) {
  if (!font_id) return kErrWrtInvalidArgument;
  return Wrt_Call(document,
                  [&] { return document->Fonts().AddFont(face, weight, italic, font_id); });
}

ErrCode PDFW_GetUnshownCharacters(CPdfWriterDocument* document, std::u32string* characters) {
  if (!document || !characters) return kErrWrtInvalidArgument;
  const std::vector<char32_t>& unshown = document->Fonts().Unshown();
  characters->assign(unshown.begin(), unshown.end());
  return kOk;
}

ErrCode PDFW_GetFontSubstitute(WStringView face, WString* used) {
  if (!used) return kErrWrtInvalidArgument;
  *used = Font_SubstituteFace(face);
  return kOk;
}

int PDFW_GetErrorSeverity(ErrCode code, char* buffer, int size) {
  return Err_GetText(code, ErrTextKind::kSeverity, buffer, size);
}

int PDFW_GetErrorFacility(ErrCode code, char* buffer, int size) {
  return Err_GetText(code, ErrTextKind::kFacility, buffer, size);
}

int PDFW_GetErrorMessage(ErrCode code, char* buffer, int size) {
  return Err_GetText(code, ErrTextKind::kMessage, buffer, size);
}

ErrCode PDFW_SignWithStoreCertificate(CPdfWriterDocument* document,
                                      const _CERT_CONTEXT* certificate, CPdfWriterPage* page,
                                      const PdfwSignatureInfo& info) {
  return Wrt_Call(document, [&] {
    RETURN_IF_FAILED(document->CheckSignable());
    std::unique_ptr<CPdfSigningKey> key;
    RETURN_IF_FAILED(Sign_UseCertificate(certificate, &key));
    return document->Sign(std::move(key), page, info);
  });
}

ErrCode PDFW_CheckSigningCertificate(const _CERT_CONTEXT* certificate) {
  std::unique_ptr<CPdfSigningKey> key;
  return Sign_UseCertificate(certificate, &key);
}

ErrCode PDFW_SignWithCertificateFile(CPdfWriterDocument* document, WStringView pfx_path,
                                     WStringView password, CPdfWriterPage* page,
                                     const PdfwSignatureInfo& info) {
  return Wrt_Call(document, [&] {
    RETURN_IF_FAILED(document->CheckSignable());
    Bytes pfx;
    RETURN_IF_FAILED(File_ReadAll(pfx_path, &pfx));
    std::unique_ptr<CPdfSigningKey> key;
    RETURN_IF_FAILED(Sign_ImportPfx(pfx, password, &key));
    return document->Sign(std::move(key), page, info);
  });
}

ErrCode PDFW_GetSignatureSize(CPdfWriterDocument* document) {
  const CPdfSignature* arranged = document ? document->Signature() : nullptr;
  return Wrt_Call(arranged, [&] { return arranged->Key().SignatureSize(); });
}

ErrCode PDFW_SignData(CPdfWriterDocument* document, Bytes* signature, CStream& source,
                      const PdfwByteRange& range) {
  const CPdfSignature* arranged = document && signature ? document->Signature() : nullptr;
  return Wrt_Call(arranged, [&] { return arranged->Key().SignDetached(source, range, signature); });
}

ErrCode PDFW_SaveToStream(CPdfWriterDocument* document, CStream* stream) {
  if (!stream) return kErrWrtInvalidArgument;
  return Wrt_Call(document, [&] { return document->Save(*stream); });
}
