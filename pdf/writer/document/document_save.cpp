#include "base/io/replacing_file.h"
#include "base/scope_exit.h"
#include "pdf/writer/canvas/page.h"
#include "pdf/writer/document/document.h"
#include "pdf/writer/output/obj_stm_serializer.h"
#include "pdf/writer/signing/signature.h"

namespace {

constexpr uint32_t kStepsBesidePages = 4;

}  // namespace

ErrCode CPdfWriterDocument::SaveToFileName(WStringView path) {
  CReplacingFile file;
  RETURN_IF_FAILED(file.Open(path));
  RETURN_IF_FAILED(Save(file.Stream()));
  return file.Commit();
}

ErrCode CPdfWriterDocument::Save(CStream& stream) {
  if (pages_.empty()) AddPage(kPdfwLetterSize);
  ApplyWatermarks();
  const bool ascii = settings_.Compression().ascii;
  const std::unique_ptr<CPdfSerializer> serializer =
      settings_.UsesObjectStreams()
          ? std::make_unique<CPdfObjStmSerializer>(stream, settings_.Security(), ascii)
          : std::make_unique<CPdfSerializer>(stream, settings_.Security(), ascii);

  progress_.Begin(static_cast<uint32_t>(pages_.size()) + kStepsBesidePages);
  const CScopeExit end_progress([this] { progress_.End(); });
  RETURN_IF_FAILED(WriteFile(*serializer));
  return signature_ ? signature_->PatchFile(stream) : kOk;
}

ErrCode CPdfWriterDocument::Step() { return progress_.Step() ? kOk : kErrWrtCancelled; }

ErrCode CPdfWriterDocument::WriteFile(CPdfSerializer& serializer) {
  serializer.WriteHeader(settings_.Version());
  RETURN_IF_FAILED(info_.Write(serializer));
  RETURN_IF_FAILED(Step());
  if (signature_) RETURN_IF_FAILED(serializer.WriteOnce(*signature_));
  RETURN_IF_FAILED(Step());

  acro_form_.NumberFields(serializer);
  RETURN_IF_FAILED(WritePages(serializer));
  RETURN_IF_FAILED(serializer.WriteEncryptDictionary());
  if (!acro_form_.IsEmpty()) RETURN_IF_FAILED(serializer.WriteOnce(acro_form_));
  RETURN_IF_FAILED(Step());
  RETURN_IF_FAILED(WriteCatalog(serializer));
  RETURN_IF_FAILED(Step());
  return serializer.Finish();
}

ErrCode CPdfWriterDocument::WritePages(CPdfSerializer& serializer) {
  for (const auto& page : pages_) {
    RETURN_IF_FAILED(serializer.WriteOnce(*page));
    RETURN_IF_FAILED(Step());
  }
  serializer.BeginObject(CPdfSerializer::kPagesNumber, PdfObjectKind::kDictionary);
  serializer.PrintLine("/Type /Pages\n/Count %d\n/Kids [", pages_.size());
  for (const auto& page : pages_) serializer.PrintLine("%d 0 R", serializer.NumberOf(*page));
  serializer.WriteLine("]");
  return serializer.EndObject();
}

ErrCode CPdfWriterDocument::WriteCatalog(CPdfSerializer& serializer) {
  serializer.BeginObject(CPdfSerializer::kCatalogNumber, PdfObjectKind::kDirectDictionary);
  serializer.WriteLine("/Type /Catalog");
  settings_.WriteViewerEntries(serializer);
  serializer.PrintLine("/Pages %d 0 R", CPdfSerializer::kPagesNumber);
  if (!acro_form_.IsEmpty())
    serializer.PrintLine("/AcroForm %d 0 R", serializer.NumberOf(acro_form_));
  return serializer.EndObject();
}
