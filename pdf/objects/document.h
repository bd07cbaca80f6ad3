#pragma once

#include <deque>
#include <memory>

#include "base/io/stream.h"
#include "base/progress.h"
#include "pdf/objects/model.h"
#include "pdf/objects/streams/data_buffer.h"

class CPdfColorManager;
class CPdfColorSpace;
class CPdfFunction;
class CPdfReader;
class CPdfResourceCache;
class CPdfSecurityHandler;
enum class PdfColorSpaceKind;

// A parsed or newly assembled document. Objects are parsed on first use, so the input must stay
// open and unchanged while the document lives. Exhausted memory throws std::bad_alloc.
class CPdfDocument {
 public:
  // An empty document; to fill it by hand, use NewObject and SetCatalog.
  CPdfDocument();
  CPdfDocument(const CPdfDocument&) = delete;
  CPdfDocument& operator=(const CPdfDocument&) = delete;
  ~CPdfDocument();

  // Forgets everything and reads the cross-reference data. After kErrObjPasswordRequired, call
  // SetPassword until it succeeds, then ContinueRead (which answers kObjReadAfterPassword).
  ErrCode Open(CStream* input);
  ErrCode Open(std::unique_ptr<CStream> input);
  // kOk, or kErrObjWrongPassword; kErrObjNotRead when no password is awaited.
  ErrCode SetPassword(std::string_view password);
  ErrCode ContinueRead();

  CStream* GetSourceStream() const;
  // Forgets the bytes read ahead, before the input is reopened or written.
  void ReleaseSourceWindow();
  // Null for a file that is not encrypted.
  CPdfSecurityHandler* GetSecurityHandler() const;
  // The x of PDF 1.x by the header and the catalogue; at least 5 with object streams.
  ErrCode GetVersion(int* minor);
  CPdfReader* Reader() const { return reader_.get(); }

  CPdfDictionary& Trailer() { return trailer_; }
  // Adds the entries that the trailer lacks.
  void MergeTrailer(CPdfDictionary older);
  // What the trailer's Root refers to, or null.
  CPdfIndirectObject* Catalog() const { return trailer_.GetReference("Root"); }
  CPdfDictionary* CatalogDictionary() const { return trailer_.GetDictionary("Root"); }
  void SetCatalog(CPdfIndirectObject* catalog);

  // Indexed by object number, with the objects made in memory behind. Slot 0, and the slots of
  // free numbers, are null. NewObject invalidates iterators.
  const std::vector<CPdfIndirectObject*>& Objects() const { return table_; }
  ErrCode GetObject(CPdfIndirectObject** object, uint32_t number, bool load);
  CPdfIndirectObject* FindObject(uint64_t number) const {
    return number < table_.size() ? table_[number] : nullptr;
  }
  CPdfIndirectObject* NewObject(CPdfObject value = {});
  // An object with a dictionary and a stream that holds `data` without filters.
  CPdfIndirectObject* NewStreamObject(Bytes data = {});
  void SetAllMarks(int32_t mark);
  void ClearClones();

  // Appends the pages in order. A page that the tree lists twice is there twice.
  ErrCode CollectPages(std::vector<CPdfIndirectObject*>* pages);
  // Null when there is none. Works from a list that is kept: whoever changes the page tree calls
  // InvalidatePages.
  CPdfIndirectObject* GetPage(size_t index);
  void InvalidatePages() { pages_.clear(); }
  // Copies of the entries of a name tree, such as "Dests" (with the catalogue's Dests dictionary,
  // which wins). To change the document's own values use Pdf_VisitNames of pages/name_tree.h.
  ErrCode CollectNames(std::string_view category, CPdfDictionary* map);

  // Colour spaces and functions are made once and belong to the document.
  CPdfColorSpace* GetCachedColorSpace(PdfColorSpaceKind kind);
  CPdfColorSpace* GetColorSpaceByName(std::string_view name);
  // From a name or an array, references followed.
  CPdfColorSpace* LoadColorSpace(const CPdfObject* value, ErrCode* result = nullptr);
  // The same, but an unknown name gives null with kOk.
  CPdfColorSpace* LoadColorSpaceArray(const CPdfObject* value, ErrCode* result = nullptr);
  CPdfColorSpace* FindOrCreateColorSpace(const CPdfArray& definition, ErrCode* result = nullptr);
  CPdfFunction* FindOrCreateFunction(const CPdfObject* definition, ErrCode* result = nullptr);
  // Optional, and not owned.
  CPdfColorManager* ColorManager() const { return color_manager_; }
  void SetColorManager(CPdfColorManager* manager) { color_manager_ = manager; }

  // What a save reports to: the document's own reporter, or one that is lent (null ends that).
  CProgress& Progress() { return lent_progress_ ? *lent_progress_ : progress_; }
  void SetProgress(CProgress* progress) { lent_progress_ = progress; }

  CPdfDataStore& DataStore() { return data_store_; }

 private:
  friend class CPdfXrefReader;

  void Reset();
  CPdfIndirectObject* DefineObject(uint32_t number);
  CPdfResourceCache& Cache();

  std::unique_ptr<CStream> owned_input_;
  CPdfDataStore data_store_;
  std::deque<CPdfIndirectObject> objects_;
  std::vector<CPdfIndirectObject*> table_;
  std::vector<CPdfIndirectObject*> pages_;
  CPdfDictionary trailer_;
  std::unique_ptr<CPdfReader> reader_;
  std::unique_ptr<CPdfResourceCache> cache_;
  CPdfColorManager* color_manager_ = nullptr;
  CProgress progress_;
  CProgress* lent_progress_ = nullptr;
};
