#pragma once

#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "base/io/stream.h"
#include "pdf/writer/output/coded_data.h"
#include "pdf/writer/output/encryptor.h"
#include "pdf/writer/output/stream_encoding.h"
#include "pdf/writer/output/writer_object.h"

enum class PdfObjectKind {
  kValue,
  kDictionary,
  kDirectDictionary,  // never in an object stream
  kStream,
};

// Numbers, frames and encrypts the objects of one file, and ends it with a classic table. Text is
// collected in memory, so that a failure to write shows when an object ends. Objects never nest.
class CPdfSerializer : public CPdfOutStream {
 public:
  static constexpr int kPagesNumber = 1;
  static constexpr int kCatalogNumber = 2;
  static constexpr int kInfoNumber = 3;

  CPdfSerializer(CStream& file, const PdfSecuritySettings& security, bool ascii);
  virtual ~CPdfSerializer() = default;

  int NewObjectNumber();
  // Hands a number out on the first call.
  int NumberOf(const CPdfWriterObject& object);
  // Lets two objects be written as one.
  void ShareNumber(const CPdfWriterObject& object, int number) { numbers_[&object] = number; }
  ErrCode WriteOnce(CPdfWriterObject& object);

  void BeginObject(int number, PdfObjectKind kind);
  ErrCode EndObject();
  // These two add Length and the data to a kStream object, and end it.
  ErrCode EndStream(ByteSpan encoded);
  // Writes the data a piece at a time, with its Length known from its size.
  ErrCode EndStream(const PdfCodedData& encoded);
  ErrCode EndFlateStream(ByteSpan plain);

  // Strings of the open object.
  void WriteString(std::string_view bytes, bool escape_non_printable = false);
  void WriteTextString(WStringView text);
  // The line "key (text)", unless the text is empty.
  void WriteTextEntry(std::string_view key, WStringView text);

  bool IsEncrypted() const { return encryptor_.has_value(); }
  // Meaningless inside an object that may be packed.
  int64_t GetPosition() const { return file_.GetPosition() + static_cast<int64_t>(Size()); }

  void WriteHeader(int version);
  ErrCode WriteEncryptDictionary();
  // The cross-reference section and the trailer.
  ErrCode Finish();

 protected:
  enum class EntryType : uint8_t { kFree, kInFile, kPacked };

  struct XrefEntry {
    EntryType type = EntryType::kFree;
    int64_t location = 0;  // an offset, or the number of an object stream
    uint32_t index = 0;
  };

  virtual bool UsesObjectStreams() const { return false; }
  // Receives the objects that may be packed, when UsesObjectStreams.
  virtual ErrCode Pack(int number, std::string_view body);
  // Gives the offset for "startxref".
  virtual ErrCode WriteCrossReferences(int64_t* start);
  void WriteTrailerEntries();
  ErrCode EndClearStream(ByteSpan data);

  std::vector<XrefEntry> entries_;  // by object number

 private:
  ErrCode Flush();

  CStream& file_;
  bool ascii_;
  Md5Digest file_id_;
  std::optional<CPdfEncryptor> encryptor_;
  int encrypt_number_ = 0;
  std::unordered_map<const CPdfWriterObject*, int> numbers_;
  std::unordered_set<const CPdfWriterObject*> written_;

  int open_number_ = 0;
  PdfObjectKind open_kind_ = PdfObjectKind::kValue;
  std::optional<size_t> packed_start_;  // of the open object's text
};
