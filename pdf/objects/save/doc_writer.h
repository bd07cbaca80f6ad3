#pragma once

#include <deque>

#include "pdf/objects/model/document.h"
#include "pdf/objects/parser/security_handler.h"
#include "pdf/objects/save/value_writer.h"

class CPdfDocWriter;

enum class PdfSavePhase { kBeforeHeader, kAfterHeader, kAfterEncrypt, kAfterObjects, kAfterEnd };

// May write objects of its own or, after the end, patch the output. A failure ends the save.
using CPdfDocWriterPhaseHook = std::function<ErrCode(PdfSavePhase, CPdfDocWriter&)>;

struct PdfSaveOptions {
  int version = 0x14;  // 16 x major + minor
  std::string file_id;
  const CPdfSecurityHandler* security = nullptr;
  CPdfDocWriterPhaseHook hook;
};

// Saves what the catalogue and the information dictionary reach as a new file, numbering the
// objects breadth first. One serialiser serves one save.
class CPdfDocWriter {
 public:
  // The compressed serialiser above PDF 1.4, else the classic one.
  static std::unique_ptr<CPdfDocWriter> Create(PdfSaveOptions options);
  virtual ~CPdfDocWriter() = default;

  ErrCode Save(CPdfDocument* document, CStream* output);

  // For the hook. The text is the object's value, and never goes into an object stream; `offset`
  // receives where it starts.
  ErrCode WriteVerbatimObject(CPdfIndirectObject* object, std::string_view text, int64_t* offset);
  // The object's value as it would stand in the file, with its strings encrypted.
  std::string TextOfObject(CPdfIndirectObject* object);
  CStream& Output() const { return *output_; }

 protected:
  // Where an object went: an offset, or a place in an object stream.
  struct Entry {
    int64_t offset = -1;
    uint32_t container = 0;
    uint32_t index = 0;
  };

  explicit CPdfDocWriter(PdfSaveOptions options);

  uint32_t ReserveNumber();
  int64_t GetPosition() const { return output_->GetPosition(); }
  void AppendValue(const CPdfObject& value, const PdfObjectCipher& cipher, std::string* text,
                   bool compact = false);
  // The trailer's entries, one a line, and the identifier.
  std::string TrailerText();

  ErrCode WriteInFile(uint32_t number, const CPdfObject& value);
  // `data`, if any, follows the text as the object's stream.
  ErrCode WriteBody(uint32_t number, std::string_view text, const Bytes* data = nullptr);
  void EncryptStream(uint32_t number, const CPdfDictionary& dictionary, Bytes* data) const;

  // An object without a stream that need not stand in the file itself.
  virtual ErrCode WritePlainObject(uint32_t number, const CPdfObject& value) = 0;
  virtual ErrCode FinishObjects() { return kOk; }
  virtual ErrCode WriteCrossReference() = 0;

  CStream* output_ = nullptr;
  std::vector<Entry> entries_;
  CPdfDictionary trailer_;

 private:
  uint32_t NumberObject(CPdfIndirectObject* object);
  // Valid until the next call.
  std::string_view TextInFile(uint32_t number, const CPdfObject& value);
  ErrCode RunHook(PdfSavePhase phase);
  ErrCode WriteEncryptDictionary();
  ErrCode WriteObjects();
  ErrCode WriteQueue();
  ErrCode WriteObject(CPdfIndirectObject* object);

  PdfSaveOptions options_;
  CPdfDocument* document_ = nullptr;
  CPdfValueWriter::Numberer numberer_;
  std::deque<CPdfIndirectObject*> queue_;
  std::string text_;
  Bytes data_;
};
