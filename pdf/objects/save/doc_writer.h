#pragma once

#include <array>
#include <functional>

#include "base/io/stream.h"
#include "base/text/format.h"
#include "pdf/objects/model.h"

class CPdfDocWriter;
class CPdfSecurityHandler;
class PdfDataBuffer;

enum class PdfSavePhase {
  kStart = 0,
  kAfterHeader = 1,
  kBeforeObjects = 2,  // behind the Encrypt dictionary; the hook may write objects of its own
  kAfterObjects = 3,
  kFinished = 4,  // everything is in writer.Output(), where the hook may patch bytes
};

// A failure ends the save.
using CPdfDocWriterPhaseHook = std::function<ErrCode(PdfSavePhase phase, CPdfDocWriter& writer)>;

// Flags of CPdfDocWriter::BeginObject.
inline constexpr uint32_t kPdfObjectHasStream = 1;
inline constexpr uint32_t kPdfObjectInFile = 4;  // never in an object stream

using PdfFileId = std::array<uint8_t, 16>;

// Saves what can be reached from a document's catalogue and information dictionary as a new file,
// numbering the objects afresh, breadth first. One writer serves one save.
class CPdfDocWriter {
 public:
  virtual ~CPdfDocWriter() = default;

  // 0x14 is PDF 1.4.
  void SetVersion(uint32_t version) { version_ = version; }
  // An encrypted file gets the handler's identifier instead, on which its key depends.
  void SetFileId(const PdfFileId& id) { file_id_ = id; }
  // Not owned, and authenticated; it may be the document's own. Null writes in the clear.
  void SetSecurityHandler(CPdfSecurityHandler* handler) { handler_ = handler; }
  void SetPhaseHook(CPdfDocWriterPhaseHook hook) { hook_ = std::move(hook); }

  // Resets every mark, and leaves the new numbers in the marks. Steps the document's progress and
  // flushes `output`, which the caller discards after a failure.
  ErrCode Save(CPdfDocument* document, CStream* output);

  // The rest is for a phase hook:
  //   ReserveNumber(&object->mark); BeginObject(object->mark, kPdfObjectInFile); ...; EndObject();
  CStream* Output() const { return output_; }
  // Stores the next number, unless `number` has one.
  ErrCode ReserveNumber(int32_t* number);
  // Gives the object a number and queues it for writing, unless it has a number.
  ErrCode NumberObject(CPdfIndirectObject* object);
  // kErrObjAlreadyWritten for a number that was begun before.
  ErrCode BeginObject(int32_t number, uint32_t flags);
  ErrCode BeginStream();
  // Also reports the failure of any write before it.
  ErrCode EndObject();
  // Writes the object and everything that is queued.
  ErrCode WriteObject(CPdfIndirectObject* object);
  // The offset in the file of the next byte of an object that is in the file.
  int64_t GetPosition() const { return flushed_ + std::ssize(file_text_); }

  void WriteText(std::string_view text) { text_->append(text); }
  void WriteRepeated(char byte, size_t count) { text_->append(count, byte); }
  template <typename... Arguments>
  void Printf(std::string_view format, const Arguments&... arguments) {
    WriteText(Str_FormatA(format, arguments...));
  }
  void WriteHex(ByteSpan bytes);
  void WriteName(std::string_view name);
  void WriteInteger(int64_t value);
  void WriteReal(double value);
  void WriteLiteralString(std::string_view bytes);
  // Encrypted, where the current object's strings are.
  ErrCode WriteString(std::string_view bytes);
  ErrCode WriteValue(const CPdfObject& value);
  ErrCode WriteDictionary(const CPdfDictionary& dictionary, bool with_brackets = true);

 protected:
  struct Entry {
    enum class Type : uint8_t { kReserved = 0, kInFile = 1, kCompressed = 2 };

    int64_t location = 0;  // an offset, or the number of an object stream
    uint8_t index = 0;
    Type type = Type::kReserved;
  };

  // Takes an object into an object stream: redirects `text_` and fills its entry.
  virtual ErrCode PlaceObject(int32_t /*number*/) { return kOk; }
  virtual std::string_view ObjectEnd(bool has_stream) const = 0;
  virtual ErrCode WriteObjects(CPdfIndirectObject* catalog, CPdfIndirectObject* info) = 0;
  virtual ErrCode WriteCrossReference(CPdfDictionary& trailer) = 0;

  ErrCode WriteOneObject(CPdfIndirectObject* object, uint32_t flags);
  ErrCode WriteQueue();
  // Begins the stream data of the current object and writes it, encrypted where streams are.
  ErrCode WriteStreamData(const PdfDataBuffer& data);
  int64_t StoredLength(const PdfDataBuffer& data) const;
  // The trailer's entries and the identifier, a line each.
  ErrCode WriteTrailerEntries(const CPdfDictionary& trailer);

  std::vector<Entry> entries_;  // by object number
  std::string* text_ = &file_text_;

 private:
  ErrCode SaveBody();
  ErrCode RunHook(PdfSavePhase phase);
  ErrCode WriteEncryptDictionary();
  void CleanTrailer();
  ErrCode WriteStreamObject(CPdfIndirectObject* object);
  ErrCode WriteArray(const CPdfArray& array);
  ErrCode WriteReference(CPdfIndirectObject* object);
  ErrCode Flush();
  bool InFile() const { return text_ == &file_text_; }

  uint32_t version_ = 0x14;
  PdfFileId file_id_{};
  CPdfSecurityHandler* handler_ = nullptr;
  CPdfDocWriterPhaseHook hook_;

  CPdfDocument* document_ = nullptr;
  CStream* output_ = nullptr;
  std::string file_text_;  // not yet handed to the output
  int64_t flushed_ = 0;
  std::vector<CPdfIndirectObject*> queue_;
  size_t queue_head_ = 0;
  int32_t current_number_ = 0;
  bool has_stream_ = false;
  bool encrypting_ = false;
  bool encrypt_stream_ = false;
  bool compact_ = false;
  Bytes scratch_;
  Bytes cipher_text_;
};
