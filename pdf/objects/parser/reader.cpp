#include "pdf/objects/parser/reader.h"

#include <algorithm>

#include "base/checked_math.h"
#include "base/error_registry.h"
#include "base/io/file_stream.h"
#include "base/scope_exit.h"
#include "pdf/objects/model/array.h"
#include "pdf/objects/model/dictionary.h"
#include "pdf/objects/parser/xref_reader.h"
#include "pdf/objects/streams/pdf_stream.h"

namespace {

// Loads nest where a stream's Length or Filter is another object.
constexpr int kMaxLoadDepth = 32;

// A reader finds the header within the first kilobyte.
bool HasHeader(CStream& input) {
  constexpr int64_t kHeaderWindow = 1024;
  Bytes head;
  if (Err_Failed(Strm_ReadRange(input, 0, std::min(input.GetSize(), kHeaderWindow), &head)))
    return true;
  return AsText(head).find("%PDF-") != std::string_view::npos;
}

// Direct values only: the references lead to objects that are loaded on their own.
bool HoldsSignature(const CPdfObject& value) {
  if (value.Kind() == PdfObjectKind::kArray) {
    return std::ranges::any_of(*value.AsArray(),
                               [](const CPdfObject& element) { return HoldsSignature(element); });
  }
  if (value.Kind() != PdfObjectKind::kDictionary) return false;
  const CPdfDictionary& dictionary = *value.AsDictionary();
  return Pdf_IsSignatureDictionary(dictionary) ||
         std::ranges::any_of(
             dictionary, [](const CPdfDictEntry& entry) { return HoldsSignature(entry.value); });
}

// Gives each signature dictionary of `read` the Contents of the same object as it stands in the
// file, `plain`, which was not decrypted.
void RestoreSignatureContents(const CPdfObject& plain, CPdfObject* read) {
  if (read->Kind() != plain.Kind()) return;
  if (read->Kind() == PdfObjectKind::kArray) {
    CPdfArray& array = *read->AsArray();
    const CPdfArray& original = *plain.AsArray();
    if (original.size() != array.size()) return;
    for (size_t i = 0; i < array.size(); ++i) RestoreSignatureContents(original[i], &array[i]);
    return;
  }
  if (read->Kind() != PdfObjectKind::kDictionary) return;
  CPdfDictionary& dictionary = *read->AsDictionary();
  const CPdfDictionary& original = *plain.AsDictionary();
  for (CPdfDictEntry& entry : dictionary)
    RestoreSignatureContents(original.Get(entry.key), &entry.value);
  if (Pdf_IsSignatureDictionary(dictionary) && Pdf_IsSignatureDictionary(original))
    dictionary.Set("Contents", original.Get("Contents"));
}

}  // namespace

ErrCode CPdfReader::Read() {
  if (!security_) {
    RETURN_IF_FAILED(ReadTable());
    RETURN_IF_FAILED(ReadEncrypt());
  }
  if (security_ && !security_->IsAuthenticated()) return kErrPdfPasswordRequired;

  const CPdfObject& root = document_->Trailer().Get("Root");
  if (!root.GetReference()) return kErrPdfFileFormat;
  CPdfDictionary* catalog = nullptr;
  RETURN_IF_FAILED(Pdf_ResolveAs(root, &catalog));
  return security_ && !security_->IsOwner() ? kPdfReadRestricted : kOk;
}

// A file that the run read before and that is unchanged since holds the table found then: it is
// taken again, where a second read would parse the same bytes. The next stage of a run that let
// go of its source meanwhile opens it so.
ErrCode CPdfReader::ReadTable() {
  CXrefReader table(document_, input_);
  CSourceFile* const source = input_->GetKind() == StreamKind::kFile
                                  ? static_cast<CFileStream*>(input_)->UnchangedSource()
                                  : nullptr;
  if (source) {
    if (const auto found = std::dynamic_pointer_cast<const PdfTableFinding>(source->Kept())) {
      table.Restore(*found);
      return kOk;
    }
  }
  const ErrCode read = table.Read();
  // A text or a picture given for a PDF file is named as such, not as a damaged PDF.
  if (read == kErrPdfXrefNotFound && !HasHeader(*input_)) return kErrPdfNotPdf;
  RETURN_IF_FAILED(read);
  if (source) source->Keep(table.Finding());
  return kOk;
}

ErrCode CPdfReader::SetPassword(std::string_view password) {
  if (!security_) return kErrPdfNotEncrypted;
  return security_->Authenticate(password);
}

ErrCode CPdfReader::ReadEncrypt() {
  const CPdfDictionary& trailer = document_->Trailer();
  if (!trailer.Has("Encrypt")) return kOk;
  const CPdfDictionary* encrypt = trailer.Get("Encrypt").AsDictionary();
  if (!encrypt) return kErrPdfBadEncryptDictionary;

  const CPdfArray* ids = trailer.Get("ID").AsArray();
  CPdfSecurityHandler handler;
  RETURN_IF_FAILED(handler.Load(*encrypt, ids ? ids->Get(0).AsNameOrString().value_or("") : ""));
  handler.Authenticate("");
  security_ = std::move(handler);
  return kOk;
}

ErrCode CPdfReader::LoadObject(CPdfIndirectObject* object) {
  if (load_depth_ == kMaxLoadDepth) return kErrPdfBadStructure;
  ++load_depth_;
  const CScopeExit leave([&] { --load_depth_; });
  if (!object->Location().compressed) return LoadFromFile(object);

  const int64_t container = object->Location().place;
  if (const auto known = damaged_object_streams_.find(container);
      known != damaged_object_streams_.end()) {
    return known->second;
  }
  const ErrCode code = LoadObjectStream(container);
  if (object->IsLoaded()) return kOk;
  // Unpacking it again for each further member would give no more.
  return damaged_object_streams_[container] = Err_Failed(code) ? code : kErrPdfBadObjectStream;
}

ErrCode CPdfReader::LoadFromFile(CPdfIndirectObject* object) {
  const PdfObjectLocation& location = object->Location();
  CPdfLexer::Options options = {.document = document_};
  if (security_) {
    options.string_cipher =
        security_->CipherFor(location.number, location.generation, security_->StringMethod());
  }
  PdfObjectBody body;
  RETURN_IF_FAILED(parser_.ParseIndirectObject(location.place, options, &body));
  if (body.number != location.number) return kErrPdfBadStructure;
  if (security_ && HoldsSignature(body.value)) {
    PdfObjectBody plain;
    RETURN_IF_FAILED(parser_.ParseIndirectObject(location.place, {.document = document_}, &plain));
    RestoreSignatureContents(plain.value, &body.value);
  }

  std::unique_ptr<CPdfStream> stream;
  if (body.stream_offset >= 0) RETURN_IF_FAILED(ReadStreamDictionary(location, &body, &stream));
  object->SetValue(std::move(body.value));
  object->SetStream(std::move(stream));
  return kOk;
}

ErrCode CPdfReader::ReadStreamDictionary(const PdfObjectLocation& location, PdfObjectBody* body,
                                         std::unique_ptr<CPdfStream>* stream) {
  CPdfDictionary& dictionary = *body->value.AsDictionary();
  PdfDataBuffer range;
  RETURN_IF_FAILED(parser_.LocateStreamData(*body, &range));
  PdfFilterList filters;
  PdfCryptEntry crypt;
  RETURN_IF_FAILED(Pdf_ReadFilterList(dictionary, &filters, security_ ? &crypt : nullptr));
  dictionary.Set("Length", CPdfObject::Integer(range.length));

  PdfObjectCipher cipher;
  if (security_) {
    RETURN_IF_FAILED(CryptMethodOf(dictionary, crypt, &cipher.method));
    cipher = security_->CipherFor(location.number, location.generation, cipher.method);
  }
  *stream = std::make_unique<CPdfStream>(&document_->DataStore(), std::move(range),
                                         std::move(filters), cipher);
  return kOk;
}

// A Crypt filter overrides the document's method. The data is decrypted before any filter is
// undone, so one behind another filter can only be a filter that does not encrypt.
ErrCode CPdfReader::CryptMethodOf(const CPdfDictionary& dictionary, const PdfCryptEntry& crypt,
                                  PdfCryptMethod* method) const {
  *method = security_->StreamMethod(dictionary);
  if (!crypt.is_present) return kOk;
  if (crypt.params.Get("Type").AsName().value_or("CryptFilterDecodeParms") !=
      "CryptFilterDecodeParms") {
    Err_SetSubject(kErrPdfBadDecodeParms, "/Crypt");
    return kErrPdfBadDecodeParms;
  }
  *method = security_->MethodOfFilter(crypt.params.Get("Name").AsName().value_or("Identity"));
  const bool is_usable = crypt.is_first || *method == PdfCryptMethod::kNone;
  return *method == PdfCryptMethod::kUnknown || !is_usable ? kErrPdfUnknownCryptFilter : kOk;
}

// Parses every member that the table still places in this stream.
ErrCode CPdfReader::LoadObjectStream(int64_t number) {
  CPdfIndirectObject* container = document_->GetObject(number);
  if (!container || container->Location().compressed) return kErrPdfBadStreamNumber;
  RETURN_IF_FAILED(container->Load());
  if (!container->Stream()) return kErrPdfBadStructure;
  Bytes data;
  RETURN_IF_FAILED(container->Stream()->ReadAll(&data));
  const int64_t count = container->Dictionary()->Get("N").AsInteger().value_or(0);
  const int64_t first = container->Dictionary()->Get("First").AsInteger().value_or(0);
  if (count <= 0 || first <= 0 || first > std::ssize(data)) return kErrPdfBadObjectStream;

  const ByteSpan bodies = ByteSpan(data).subspan(first);
  std::vector<std::pair<size_t, int64_t>> members;  // offset and number
  for (CPdfLexer pairs(ByteSpan(data).first(first)); std::ssize(members) < count;) {
    const std::optional<int64_t> member = pairs.NextInteger(), offset = pairs.NextInteger();
    if (!member || !offset || !RangeFits(*offset, 0, bodies.size())) return kErrPdfBadObjectStream;
    members.emplace_back(*offset, *member);
  }
  std::ranges::sort(members);

  for (size_t i = 0; i < members.size(); ++i) {
    CPdfIndirectObject* object = document_->GetObject(members[i].second);
    if (!object || object->IsLoaded() || !object->Location().compressed ||
        object->Location().place != number)
      continue;
    const size_t end = i + 1 < members.size() ? members[i + 1].first : bodies.size();
    CPdfLexer lexer(bodies.first(end).subspan(members[i].first), {.document = document_});
    PdfToken token;
    if (Err_Failed(lexer.NextObject(&token)) || token.type != PdfToken::Type::kValue) continue;
    lexer.CompleteReference(&token.value);
    object->SetValue(std::move(token.value));
  }
  return kOk;
}
