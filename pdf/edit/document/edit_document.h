#pragma once

#include <set>
#include <unordered_map>
#include <unordered_set>

#include "pdf/edit/pdfe.h"
#include "pdf/objects/model/importer.h"
#include "pdf/objects/save/doc_writer.h"
#include "pdf/objects/streams/pdf_stream.h"

class CImageCatalog;
class CPdfDestResolver;
class CPdfOutlineTree;
class CReplacingFile;
class CTextExtractor;

// The document behind the PDFE_ interface.
class CPdfEditDocument {
 public:
  CPdfEditDocument();
  ~CPdfEditDocument();

  ErrCode OpenFile(WStringView path);
  ErrCode Open(std::unique_ptr<CStream> stream);
  // While a password is required, and also while rights are withheld: then only the owner password
  // is accepted.
  ErrCode SetPassword(std::string_view password);
  ErrCode FinishOpen();
  // Makes an empty document an open one without pages.
  void StartNew(int version);
  ErrCode MoveSource(WStringView new_path);
  ErrCode LetGoOfSource();
  ErrCode TakeUpSource();
  ErrCode SaveAs(WStringView path, FileDisposition disposition);
  ErrCode SaveTo(CStream* output);
  // The next save is protected as `source` is, so that its pages grant no more rights here than
  // there. kWarnEditNotEncrypted, with nothing changed, when it is not protected.
  ErrCode CarrySecurity(const CPdfEditDocument& source);

  bool IsEmpty() const { return state_ == State::kEmpty; }
  // Also when it was opened without its owner password: each job asks Rights() for its own.
  bool IsOpen() const { return state_ == State::kOpen || state_ == State::kRestricted; }
  // PdfRights: all of them, unless the source was opened with its user password.
  uint32_t Rights() const;
  // Unless the document is empty.
  CPdfDocument& Pdf() const { return *pdf_; }

  void SetProgressCallback(ProgressCallback callback);
  const ProgressCallback& GetProgressCallback() const { return progress_callback_; }

  // Every page holds a dictionary. Whoever changes the page tree changes this list too, and then
  // calls ReleaseDerived.
  ErrCode LoadPageList(std::vector<CPdfIndirectObject*>** pages);
  // Of the page list's loading: the numbers that the tree's kids without a page would have had
  // among the pages, and the pages whose content array named streams that do not exist, which
  // were left out of it. All from 0.
  const std::vector<uint32_t>& UnreadPages() const { return unread_pages_; }
  const std::vector<uint32_t>& PagesWithoutSomeContent() const { return pages_lacking_content_; }
  ErrCode GetPage(uint32_t index, CPdfIndirectObject** page);
  // A page whose content stream an edit read ended early: its content goes on as the file holds
  // it, and the page is named by whoever writes the document.
  void NoteCutContent(const CPdfIndirectObject* page) { cut_pages_.insert(page); }
  // A page that draws a form or picture (or a font, a profile) whose data an edit found ending
  // early, kept as the file holds it; and such a stream that no page draws, by its number in the
  // file (0 for one made here).
  void NoteCutDrawing(const CPdfIndirectObject* page) { cut_drawing_pages_.insert(page); }
  void NoteCutObject(uint32_t number) { cut_objects_.insert(number); }
  // Their numbers among the pages, from 0, in page order.
  ErrCode GetCutContentPages(std::vector<uint32_t>* numbers) {
    return NumberPages(cut_pages_, numbers);
  }
  ErrCode GetCutDrawingPages(std::vector<uint32_t>* numbers) {
    return NumberPages(cut_drawing_pages_, numbers);
  }
  const std::set<uint32_t>& CutObjects() const { return cut_objects_; }
  ErrCode GetDestResolver(CPdfDestResolver** resolver);
  ErrCode GetOutlineTree(CPdfOutlineTree** tree);
  // Drops what was worked out from the pages and their content.
  void ReleaseDerived();

  // Holds the copies that this document has of the resources of `source`, as it is now.
  CPdfImporter& ResourceImporterFor(const CPdfEditDocument& source);
  // Holds the first copies that merges made here of the pages of `source`, with what came along,
  // and makes none of a page, an annotation or a field: what refers to one that was left behind
  // loses the reference.
  CPdfImporter& PlacedImporterFor(const CPdfEditDocument& source);
  // What the names of the fields that the first merge of `source` brought begin with here.
  void NoteFieldPrefix(const CPdfEditDocument& source, std::string prefix) {
    field_prefixes_.try_emplace(source.edition_, std::move(prefix));
  }
  std::string_view FieldPrefixFor(const CPdfEditDocument& source) const {
    const auto found = field_prefixes_.find(source.edition_);
    return found == field_prefixes_.end() ? std::string_view() : found->second;
  }

  void SetInfo(std::string_view key, WStringView text);

  // kCarry: as another document is protected, with its key and file identifier.
  enum class SaveSecurity { kKeep, kEncrypt, kNone, kCarry };

  struct SaveSettings {
    int version = 0x14;
    SaveSecurity security = SaveSecurity::kKeep;
    std::string user_password;
    std::string owner_password;
    int key_bits = 40;
    int32_t permissions = -4;
    // Writes the pending signature, if there is one. A save over the source drops it.
    CPdfDocWriterPhaseHook signature_hook;
  };
  SaveSettings save;

  // Made on demand, and dropped by ReleaseDerived.
  std::unique_ptr<CImageCatalog> image_list;
  std::unique_ptr<CTextExtractor> text_extractor;

 private:
  enum class State { kEmpty, kOpen, kRestricted, kPasswordRequired };

  std::optional<CPdfSecurityHandler> carried_security_;

  ErrCode CompleteOpen(ErrCode read_result);
  void Close();
  std::optional<CPdfSecurityHandler> MakeSecurityHandler() const;
  // Only the owner takes the protection off, or puts another on.
  ErrCode CheckSaveSecurity() const;
  ErrCode Write(CStream* output, const CPdfSecurityHandler* security);
  ErrCode WritePageTree();
  ErrCode NumberPages(const std::unordered_set<const CPdfIndirectObject*>& pages,
                      std::vector<uint32_t>* numbers);
  ErrCode ReplaceSource(CReplacingFile* file, const CPdfSecurityHandler* security);

  State state_ = State::kEmpty;
  std::unique_ptr<CPdfDocument> pdf_;
  CFileStream* source_file_ = nullptr;  // owned by `pdf_`; null for a source in memory
  ProgressCallback progress_callback_;
  std::string file_id_;

  std::optional<std::vector<CPdfIndirectObject*>> page_list_;
  std::vector<uint32_t> unread_pages_;
  std::vector<uint32_t> pages_lacking_content_;
  std::unordered_set<const CPdfIndirectObject*> cut_pages_;
  std::unordered_set<const CPdfIndirectObject*> cut_drawing_pages_;
  std::set<uint32_t> cut_objects_;
  std::unique_ptr<CPdfOutlineTree> outlines_;
  std::unique_ptr<CPdfDestResolver> resolver_;
  // Unique among all documents, and renewed by ReleaseDerived.
  uint64_t edition_ = 0;
  std::unordered_map<uint64_t, CPdfImporter> resource_importers_;
  std::unordered_map<uint64_t, CPdfImporter> placed_importers_;
  std::unordered_map<uint64_t, std::string> field_prefixes_;
};

using CutStreams = std::unordered_set<const CPdfIndirectObject*>;

// Compresses a stream again, as CPdfStream::Recompress does (a picture is whole once it gives all
// its samples). One whose data ends early stays as the file holds it and joins `cut`.
void Edt_RecompressStream(CPdfIndirectObject* object, CutStreams* cut,
                          PdfKeptFlate kept_flate = PdfKeptFlate::kRead);
// Names the streams among `cut` as every edit's cut pages are: the pages whose content is one, the
// pages that draw one, and by its number a cut stream that no page draws.
ErrCode Edt_NoteCutStreams(CPdfEditDocument& document, const CutStreams& cut);

// The frame of a PDFE_ function that needs an open document.
template <typename Work>
ErrCode Edt_WithOpenDocument(CPdfEditDocument* document, Work&& work) {
  if (!document) return kErrEditInvalidArgument;
  if (!document->IsOpen()) return kErrEditNotRead;
  const ErrCode code = Err_Guard(ErrFacilityId::kEditor, work);
  return code == Err_Make(ErrFacilityId::kEditor, ErrCommon::kOutOfMemory) ? kErrEditOutOfMemory
                                                                           : code;
}

// The same for a function on one page; `work` takes the page's dictionary.
template <typename Work>
ErrCode Edt_WithPage(CPdfEditDocument* document, uint32_t index, Work&& work) {
  return Edt_WithOpenDocument(document, [&] {
    CPdfIndirectObject* page = nullptr;
    RETURN_IF_FAILED(document->GetPage(index, &page));
    return work(*page->Dictionary());
  });
}
