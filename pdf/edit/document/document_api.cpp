// The PDFE_ functions for a document's life, saving and security.

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "base/checked_math.h"
#include "base/filters/damage.h"
#include "base/io/mem_buf_stream.h"
#include "base/scope_exit.h"
#include "pdf/edit/document/edit_document.h"
#include "pdf/edit/images/image_objects.h"
#include "pdf/objects/model/object_visitor.h"
#include "pdf/objects/model/page.h"
#include "pdf/objects/streams/pdf_stream.h"

namespace {

template <typename Work>
ErrCode WithDocument(CPdfEditDocument* document, Work&& work) {
  return document ? Err_Guard(ErrFacilityId::kEditor, work) : kErrEditInvalidArgument;
}

// The streams among `cut` that pages draw: those that their resources reach (forms, pictures,
// fonts, patterns, profiles, and what these reach in turn) and those of their notes' appearances.
// A walk stops at a page or a note, which another page may be; pages that inherit one resources
// dictionary share its walk.
class CCutDrawings {
 public:
  explicit CCutDrawings(const CutStreams& cut) : cut_(cut) {}

  bool Draws(CPdfDictionary& page) {
    const CPdfObject& resources = CPdfPage(page).FindInherited("Resources");
    const auto [known, is_new] = by_resources_.try_emplace(&resources, false);
    if (is_new) known->second = Reaches(resources);
    bool draws = known->second;
    if (const CPdfArray* notes = page.Get("Annots").AsArray()) {
      for (const CPdfObject& note : *notes) {
        if (const CPdfDictionary* dictionary = note.AsDictionary())
          draws = Reaches(dictionary->Get("AP")) || draws;
      }
    }
    return draws;
  }
  bool WasReached(const CPdfIndirectObject* stream) const { return reached_.contains(stream); }

 private:
  bool Reaches(const CPdfObject& value) {
    bool reaches = false;
    CutStreams met;
    CPdfObjectVisitor([&](CPdfIndirectObject* object) {
      if (!met.insert(object).second) return false;
      if (cut_.contains(object)) {
        reached_.insert(object);
        reaches = true;
      }
      const CPdfDictionary* dictionary = object->Dictionary();
      const std::optional<std::string_view> type =
          dictionary ? dictionary->Get("Type").AsName() : std::nullopt;
      return type != "Page" && type != "Pages" && type != "Annot";
    }).CollectFromValue(value);
    return reaches;
  }

  const CutStreams& cut_;
  CutStreams reached_;
  std::unordered_map<const CPdfObject*, bool> by_resources_;
};

}  // namespace

ErrCode Edt_NoteCutStreams(CPdfEditDocument& document, const CutStreams& cut) {
  std::vector<CPdfIndirectObject*>* pages = nullptr;
  RETURN_IF_FAILED(document.LoadPageList(&pages));
  CCutDrawings drawings(cut);
  CutStreams contents;
  for (CPdfIndirectObject* page : *pages) {
    std::vector<CPdfIndirectObject*> streams;
    if (Err_Succeeded(CPdfPage(*page->Dictionary()).GetContents(&streams))) {
      const auto is_cut = [&](const CPdfIndirectObject* s) { return cut.contains(s); };
      if (std::ranges::any_of(streams, is_cut)) document.NoteCutContent(page);
      contents.insert(streams.begin(), streams.end());
    }
    if (drawings.Draws(*page->Dictionary())) document.NoteCutDrawing(page);
  }
  for (const CPdfIndirectObject* stream : cut) {
    if (!contents.contains(stream) && !drawings.WasReached(stream))
      document.NoteCutObject(stream->Location().number);
  }
  return kOk;
}

void Edt_RecompressStream(CPdfIndirectObject* object, CutStreams* cut, PdfKeptFlate kept_flate) {
  if (!object || Err_Failed(object->Load()) || !object->Stream()) return;
  const ErrCode code = object->Stream()->Recompress(Edt_SampleBoundOf(object), kept_flate);
  if (Err_IsWarning(code) || code == kErrDataDamaged) cut->insert(object);
}

ErrCode PDFE_CreateDocument(PdfEditDocumentPtr* document) {
  if (!document) return kErrEditInvalidArgument;
  document->reset(new (std::nothrow) CPdfEditDocument);
  return *document ? kOk : kErrEditOutOfMemory;
}

ErrCode PDFE_ReleaseDocument(CPdfEditDocument* document) {
  if (!document) return kErrEditInvalidArgument;
  delete document;
  return kOk;
}

ErrCode PDFE_SetProgressCallback(CPdfEditDocument* document, ProgressCallback callback) {
  return WithDocument(document, [&] {
    document->SetProgressCallback(std::move(callback));
    return kOk;
  });
}

ErrCode PDFE_OpenFile(CPdfEditDocument* document, WStringView path) {
  return WithDocument(document, [&] { return document->OpenFile(path); });
}

ErrCode PDFE_SetPassword(CPdfEditDocument* document, std::string_view password) {
  return WithDocument(document, [&] { return document->SetPassword(password); });
}

ErrCode PDFE_FinishOpen(CPdfEditDocument* document) {
  return WithDocument(document, [&] { return document->FinishOpen(); });
}

ErrCode PDFE_LetGoOfFile(CPdfEditDocument* document) {
  return WithDocument(document, [&] { return document->LetGoOfSource(); });
}

ErrCode PDFE_TakeUpFile(CPdfEditDocument* document) {
  return WithDocument(document, [&] { return document->TakeUpSource(); });
}

ErrCode PDFE_GetObjectCount(CPdfEditDocument* document, size_t* count) {
  return Edt_WithOpenDocument(document, [&] {
    *count = document->Pdf().TableSize();
    return kOk;
  });
}

ErrCode PDFE_MoveFile(CPdfEditDocument* document, WStringView new_path) {
  return WithDocument(document, [&] { return document->MoveSource(new_path); });
}

ErrCode PDFE_SaveAs(CPdfEditDocument* document, WStringView path, FileDisposition disposition) {
  if (path.empty()) return kErrEditInvalidArgument;
  return Edt_WithOpenDocument(document, [&] { return document->SaveAs(path, disposition); });
}

ErrCode PDFE_SaveToMemory(CPdfEditDocument* document, Bytes* content) {
  if (!content) return kErrEditInvalidArgument;
  CMemBufStream stream;
  RETURN_IF_FAILED(Edt_WithOpenDocument(document, [&] { return document->SaveTo(&stream); }));
  *content = stream.TakeData();
  return kOk;
}

ErrCode PDFE_GetVersion(CPdfEditDocument* document, int* version) {
  if (!version) return kErrEditInvalidArgument;
  return Edt_WithOpenDocument(document, [&] {
    *version = document->save.version;
    if (!document->Pdf().Reader()) return kOk;
    int minor = 0;
    RETURN_IF_FAILED(document->Pdf().GetVersion(&minor));
    *version = 0x10 + minor;
    return kOk;
  });
}

ErrCode PDFE_SetVersion(CPdfEditDocument* document, int version) {
  return Edt_WithOpenDocument(document, [&] {
    document->save.version = version;
    return kOk;
  });
}

ErrCode PDFE_IsEncrypted(CPdfEditDocument* document, bool* encrypted) {
  if (!document || !encrypted) return kErrEditInvalidArgument;
  if (document->IsEmpty()) return kErrEditNotRead;
  *encrypted = document->Pdf().GetSecurityHandler() != nullptr;
  return kOk;
}

ErrCode PDFE_GetRights(CPdfEditDocument* document, uint32_t* rights) {
  return Edt_WithOpenDocument(document, [&] {
    if (!rights) return kErrEditInvalidArgument;
    *rights = document->Rights();
    return kOk;
  });
}

namespace {

// Reads the source's security handler: kWarnEditNotEncrypted, with the outputs untouched, for a
// plain source.
template <typename Read>
ErrCode ReadSecurity(CPdfEditDocument* document, bool has_outputs, Read read) {
  return Edt_WithOpenDocument(document, [&] {
    if (!has_outputs) return kErrEditInvalidArgument;
    const CPdfSecurityHandler* handler = document->Pdf().GetSecurityHandler();
    if (!handler) return kWarnEditNotEncrypted;
    read(*handler);
    return kOk;
  });
}

}  // namespace

ErrCode PDFE_GetSecurity(CPdfEditDocument* document, int* key_bits, uint32_t* permissions) {
  return ReadSecurity(document, key_bits && permissions, [&](const CPdfSecurityHandler& handler) {
    *key_bits = handler.KeyBits();
    *permissions = handler.Permissions();
  });
}

ErrCode PDFE_GetSecurityRevision(CPdfEditDocument* document, int* revision) {
  return ReadSecurity(document, revision,
                      [&](const CPdfSecurityHandler& handler) { *revision = handler.Revision(); });
}

ErrCode PDFE_GetSecurityVersion(CPdfEditDocument* document, int* version) {
  return ReadSecurity(document, version, [&](const CPdfSecurityHandler& handler) {
    const bool aes = handler.StringMethod() == PdfCryptMethod::kAes ||
                     handler.StreamMethod(CPdfDictionary()) == PdfCryptMethod::kAes;
    const int revision = handler.Revision();
    *version = aes ? 0x16 : revision >= 4 ? 0x15 : revision >= 3 ? 0x14 : 0x11;
  });
}

ErrCode PDFE_SetPasswords(CPdfEditDocument* document, bool encrypt, std::string_view user_password,
                          std::string_view owner_password) {
  return Edt_WithOpenDocument(document, [&] {
    using enum CPdfEditDocument::SaveSecurity;
    document->save.security = encrypt ? kEncrypt : kNone;
    document->save.user_password = user_password;
    document->save.owner_password = owner_password;
    return kOk;
  });
}

ErrCode PDFE_CarrySecurity(CPdfEditDocument* target, CPdfEditDocument* source) {
  if (!source) return kErrEditInvalidArgument;
  return Edt_WithOpenDocument(target, [&] { return target->CarrySecurity(*source); });
}

ErrCode PDFE_SetEncryption(CPdfEditDocument* document, int key_bits, uint32_t permissions) {
  // ISO 32000-1, table 22.
  constexpr uint32_t kReservedClear = 0x3;
  constexpr uint32_t kReservedSet = 0xFFFFF0C0;
  return Edt_WithOpenDocument(document, [&] {
    if (key_bits != 40 && key_bits != 128) return kErrEditInvalidArgument;
    document->save.key_bits = key_bits;
    document->save.permissions =
        static_cast<int32_t>((permissions & ~kReservedClear) | kReservedSet);
    return kOk;
  });
}

ErrCode PDFE_OptimizeStreams(CPdfEditDocument* document) {
  return Edt_WithOpenDocument(document, [&] {
    CPdfDocument& pdf = document->Pdf();
    pdf.Progress().Begin(ClampCast<uint32_t>(pdf.TableSize()));
    const CScopeExit end([&] { pdf.Progress().End(); });
    // Every tool that reads a page's content names it where it ends early; reading each page's
    // Flate content through here too would take longer than the rest of the work.
    CutStreams contents;
    std::vector<CPdfIndirectObject*>* pages = nullptr;
    if (Err_Succeeded(document->LoadPageList(&pages))) {
      for (CPdfIndirectObject* page : *pages) {
        std::vector<CPdfIndirectObject*> streams;
        if (Err_Succeeded(CPdfPage(*page->Dictionary()).GetContents(&streams)))
          contents.insert(streams.begin(), streams.end());
      }
    }
    CutStreams cut;
    for (size_t i = 0; i < pdf.TableSize(); ++i) {
      if (!pdf.Progress().Step()) return kErrEditCancelled;
      // A stream that cannot be recompressed, or that ends early, stays as it is.
      CPdfIndirectObject* object = pdf.ObjectAt(i);
      Edt_RecompressStream(object, &cut,
                           contents.contains(object) ? PdfKeptFlate::kUnread : PdfKeptFlate::kRead);
    }
    return cut.empty() ? kOk : Edt_NoteCutStreams(*document, cut);
  });
}
