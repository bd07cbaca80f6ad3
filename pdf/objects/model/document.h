#pragma once

#include <array>
#include <map>
#include <string_view>
#include <unordered_map>

#include "base/io/stream.h"
#include "base/progress.h"
#include "pdf/objects/model/indirect_object.h"
#include "pdf/objects/streams/data_store.h"

class CPdfColorCache;
class CPdfReader;
class CPdfSecurityHandler;

// The values stay owned by the document.
using PdfNameMap = std::map<std::string, const CPdfObject*, std::less<>>;

// A parsed or newly assembled PDF document.
// The entries of a page that its ancestors in the page tree may give it.
inline constexpr std::string_view kPdfInheritedKeys[] = {"MediaBox", "CropBox", "Rotate",
                                                         "Resources"};

class CPdfDocument {
 public:
  CPdfDocument();
  CPdfDocument(const CPdfDocument&) = delete;
  CPdfDocument& operator=(const CPdfDocument&) = delete;
  ~CPdfDocument();

  // Reads the cross-reference data into a new document. After kErrPdfPasswordRequired, go on with
  // CPdfReader::SetPassword and ContinueRead.
  ErrCode Open(std::unique_ptr<CStream> input);
  ErrCode ContinueRead();

  // Null for a document that was not opened from a file.
  CPdfReader* Reader() const { return reader_.get(); }
  CPdfSecurityHandler* GetSecurityHandler() const;
  // The minor version: the highest that the header, the catalogue and the file's structure imply.
  ErrCode GetVersion(int* minor);

  CPdfDictionary& Trailer() { return trailer_; }
  // Null while the trailer names no dictionary as its Root.
  CPdfDictionary* Catalog() const { return trailer_.Get("Root").AsDictionary(); }

  // The table: an object of the file has its number as its index; new ones follow.
  size_t TableSize() const { return table_.size(); }
  // Null for a free or undefined number. The object is not loaded.
  CPdfIndirectObject* GetObject(uint64_t number) const {
    return number < file_table_size_ ? table_[number].get() : nullptr;
  }
  CPdfIndirectObject* ObjectAt(size_t index) const { return table_[index].get(); }
  // For the reader, before any object is made in memory.
  void DefineObject(const PdfObjectLocation& location);
  CPdfIndirectObject* NewObject(CPdfObject value);
  ErrCode NewStreamObject(CPdfDictionary dictionary, Bytes data, CPdfIndirectObject** object);

  // Replaces `pages` with the leaves of the page tree, in order. A page that the tree names twice
  // is listed twice. A kid that holds no dictionary (null, or a reference to no object) is left
  // out, and `unread` receives the number that it would have had among the pages, from 0.
  ErrCode CollectPages(std::vector<CPdfIndirectObject*>* pages,
                       std::vector<uint32_t>* unread = nullptr) const;
  // Adds a tree of the catalogue's Names dictionary; for "Dests" also the catalogue's Dests.
  ErrCode CollectNames(std::string_view category, PdfNameMap* names) const;

  CProgress& Progress() { return progress_; }
  CPdfDataStore& DataStore() { return data_store_; }
  CPdfColorCache& Colors();

  // The node of the page tree from which `node` takes the entry that pages inherit (`kind` indexes
  // kPdfInheritedKeys): itself, or its nearest ancestor that has it; null where none has. Each node
  // met is answered for, so that the pages of a tree of any depth cost what the tree's size does.
  // The answers hold while no node of the tree gains or loses such an entry; they are forgotten
  // where one is found to have lost it, or on ForgetInheritance.
  CPdfIndirectObject* FindInheritingNode(CPdfIndirectObject* node, size_t kind);
  void ForgetInheritance();

 private:
  // Forgets what a failed read of the table and the trailer made.
  void ForgetRead();

  std::unique_ptr<CStream> input_;
  std::unique_ptr<CPdfReader> reader_;
  CPdfDataStore data_store_;
  std::vector<std::unique_ptr<CPdfIndirectObject>> table_;
  size_t file_table_size_ = 0;
  bool has_compressed_objects_ = false;
  CPdfDictionary trailer_;
  std::unique_ptr<CPdfColorCache> colors_;
  std::array<std::unordered_map<const CPdfIndirectObject*, CPdfIndirectObject*>, 4> inheriting_;
  CProgress progress_;
};
