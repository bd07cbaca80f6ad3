#include "pdf/writer/output/serializer.h"

#include <chrono>
#include <utility>

#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "pdf/writer/pdfw_errors.h"

namespace {

constexpr size_t kFlushSize = 64 * 1024;
constexpr int64_t kMaxTableOffset = 9'999'999'999;

Md5Digest GenerateFileId() {
  return CMd5::Of(
      AsBytes(Str_FormatA("%d %d", std::chrono::system_clock::now().time_since_epoch().count(),
                          std::chrono::steady_clock::now().time_since_epoch().count())));
}

}  // namespace

CPdfSerializer::CPdfSerializer(CStream& file, const PdfSecuritySettings& security, bool ascii)
    : entries_(kInfoNumber + 1), file_(file), ascii_(ascii), file_id_(GenerateFileId()) {
  if (security.kind == PdfEncryptionKind::kNone) return;
  encryptor_.emplace(security, file_id_);
  encrypt_number_ = NewObjectNumber();
}

int CPdfSerializer::NewObjectNumber() {
  entries_.emplace_back();
  return static_cast<int>(entries_.size() - 1);
}

int CPdfSerializer::NumberOf(const CPdfWriterObject& object) {
  int& number = numbers_[&object];
  if (number == 0) number = NewObjectNumber();
  return number;
}

ErrCode CPdfSerializer::WriteOnce(CPdfWriterObject& object) {
  return written_.insert(&object).second ? object.Write(*this) : kOk;
}

void CPdfSerializer::BeginObject(int number, PdfObjectKind kind) {
  open_number_ = number;
  open_kind_ = kind;
  if (UsesObjectStreams() &&
      (kind == PdfObjectKind::kValue || kind == PdfObjectKind::kDictionary)) {
    packed_start_ = Size();
  } else {
    entries_[number] = {EntryType::kInFile, GetPosition()};
    PrintLine("%d 0 obj", number);
  }
  if (kind != PdfObjectKind::kValue) WriteLine("<<");
}

ErrCode CPdfSerializer::EndObject() {
  if (open_kind_ != PdfObjectKind::kValue) {
    WriteLine(open_kind_ == PdfObjectKind::kStream ? "endstream" : ">>");
  }
  if (const auto start = std::exchange(packed_start_, std::nullopt)) {
    return Pack(open_number_, TakeFrom(*start));
  }
  WriteLine("endobj");
  return Size() < kFlushSize ? kOk : Flush();
}

ErrCode CPdfSerializer::EndStream(ByteSpan encoded) {
  if (!encryptor_) return EndClearStream(encoded);
  return EndClearStream(encryptor_->Encrypt(encoded, open_number_));
}

ErrCode CPdfSerializer::EndStream(const PdfCodedData& encoded) {
  if (open_kind_ != PdfObjectKind::kStream) return kErrWrtInvalidArgument;
  if (!encoded.spill) return EndStream(encoded.held);
  const bool aes = encryptor_ && encryptor_->IsAes();
  PrintLine("/Length %d\n>>\nstream",
            encryptor_ ? CPdfStreamCipher::EncryptedSize(aes, encoded.size) : encoded.size);
  RETURN_IF_FAILED(Flush());
  std::optional<CPdfStreamCipher> cipher;
  if (encryptor_) cipher.emplace(encryptor_->BeginStream(open_number_));
  RETURN_IF_FAILED(encoded.ReadPieces([&](ByteSpan piece) {
    return (cipher ? file_.Write(cipher->Update(piece)) : file_.Write(piece)).Code();
  }));
  if (cipher) RETURN_IF_FAILED(file_.Write(cipher->Finish()).Code());
  return EndObject();
}

ErrCode CPdfSerializer::EndFlateStream(ByteSpan plain) {
  const FilterList filters = Flt_FlateList(ascii_);
  Bytes encoded;
  RETURN_IF_FAILED(Flt_EncodeStream(plain, &encoded, filters));
  WriteText(Flt_WriteFilterEntry(filters));
  return EndStream(encoded);
}

ErrCode CPdfSerializer::EndClearStream(ByteSpan data) {
  if (open_kind_ != PdfObjectKind::kStream) return kErrWrtInvalidArgument;
  PrintLine("/Length %d\n>>\nstream", data.size());
  if (data.size() < kFlushSize) {
    WriteText(AsText(data));
  } else {
    RETURN_IF_FAILED(Flush());
    RETURN_IF_FAILED(file_.Write(data));
  }
  return EndObject();
}

void CPdfSerializer::WriteString(std::string_view bytes, bool escape_non_printable) {
  // An object stream is encrypted as a whole.
  if (!encryptor_ || packed_start_) return WriteLiteral(bytes, escape_non_printable);
  WriteLiteral(AsText(encryptor_->Encrypt(AsBytes(bytes), open_number_)));
}

void CPdfSerializer::WriteTextString(WStringView text) {
  if (Str_IsAscii(text)) return WriteString(Str_ToLatin1(text), ascii_);
  WString marked(text);
  if (marked.front() != kByteOrderMark) marked.insert(marked.begin(), kByteOrderMark);
  WriteString(AsText(Str_ToUtf16Bytes(marked, ByteOrder::kBig)), ascii_);
}

void CPdfSerializer::WriteTextEntry(std::string_view key, WStringView text) {
  if (text.empty()) return;
  Printf("%s ", key);
  WriteTextString(text);
  WriteLine();
}

void CPdfSerializer::WriteHeader(int version) {
  PrintLine("%sPDF-%d.%d", "%", version >> 4, version & 0xF);
  WriteLine(UsesObjectStreams() ? "%" : "%\xE2\xE3\xCF\xD3");
}

ErrCode CPdfSerializer::WriteEncryptDictionary() {
  if (!encryptor_) return kOk;
  BeginObject(encrypt_number_, PdfObjectKind::kDirectDictionary);
  encryptor_->WriteDictionaryEntries(*this);
  return EndObject();
}

ErrCode CPdfSerializer::Finish() {
  int64_t start = 0;
  RETURN_IF_FAILED(WriteCrossReferences(&start));
  PrintLine("startxref\n%d", start);
  WriteLine("%%EOF");
  RETURN_IF_FAILED(Flush());
  return file_.Flush().Code();
}

ErrCode CPdfSerializer::Pack(int, std::string_view) { return kErrWrtInternal; }

ErrCode CPdfSerializer::WriteCrossReferences(int64_t* start) {
  *start = GetPosition();
  if (*start > kMaxTableOffset) return kErrWrtTooLarge;
  PrintLine("xref\n0 %d", entries_.size());
  for (const XrefEntry& entry : entries_) {
    Printf("%010d %s \r", entry.location, entry.type == EntryType::kFree ? "65535 f" : "00000 n");
  }
  WriteLine("trailer\n<<");
  WriteTrailerEntries();
  WriteLine(">>");
  return kOk;
}

void CPdfSerializer::WriteTrailerEntries() {
  PrintLine("/Size %d\n/Info %d 0 R\n/Root %d 0 R", entries_.size(), kInfoNumber, kCatalogNumber);
  if (encryptor_) PrintLine("/Encrypt %d 0 R", encrypt_number_);
  const std::string id = Str_ToHex(file_id_);
  PrintLine("/ID [<%s><%s>]", id, id);
}

ErrCode CPdfSerializer::Flush() { return file_.WriteText(TakeFrom(0)).Code(); }
