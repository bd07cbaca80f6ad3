#include "pdf/objects/save/doc_writer.h"

#include "base/checked_math.h"
#include "base/scope_exit.h"
#include "base/text/format.h"
#include "base/text/string_util.h"
#include "pdf/objects/model/object_visitor.h"
#include "pdf/objects/save/classic_writer.h"
#include "pdf/objects/save/compressed_writer.h"
#include "pdf/objects/streams/pdf_stream.h"

namespace {

constexpr int kLastClassicVersion = 0x14;
constexpr std::string_view kEndOfObject = "\nendobj\n";

// What belongs to the layout of the source file.
constexpr std::string_view kLayoutKeys[] = {"Prev",   "XRefStm", "ID",          "Size", "W",
                                            "Length", "Filter",  "DecodeParms", "DP",   "DL",
                                            "Type",   "Index",   "Encrypt"};

bool HoldsReferences(const CPdfObject& value) {
  bool found = false;
  CPdfObjectVisitor([&](CPdfIndirectObject*) {
    return found = true, false;
  }).CollectFromValue(value);
  return found;
}

CPdfDictionary MakeTrailer(CPdfDocument& document) {
  CPdfDictionary& source = document.Trailer();
  if (source.Get("Info").Kind() == PdfObjectKind::kDictionary) {
    source.SetReference("Info", document.NewObject(source.Get("Info")));
  }
  CPdfDictionary trailer;
  for (const auto& [key, value] : source) {
    const bool is_kept =
        key == "Root" || key == "Info" ? value.AsDictionary() != nullptr : !HoldsReferences(value);
    if (is_kept) trailer.Set(key, value);
  }
  for (const std::string_view key : kLayoutKeys) trailer.Remove(key);
  return trailer;
}

}  // namespace

std::unique_ptr<CPdfDocWriter> CPdfDocWriter::Create(PdfSaveOptions options) {
  if (options.version > kLastClassicVersion)
    return std::make_unique<CPdfDocCompressedWriter>(std::move(options));
  return std::make_unique<CPdfDocClassicWriter>(std::move(options));
}

CPdfDocWriter::CPdfDocWriter(PdfSaveOptions options)
    : entries_(1),
      options_(std::move(options)),
      numberer_([this](CPdfIndirectObject* object) { return NumberObject(object); }) {}

ErrCode CPdfDocWriter::Save(CPdfDocument* document, CStream* output) {
  if (!document->Catalog()) return kErrPdfNotRead;
  document_ = document;
  output_ = output;
  trailer_ = MakeTrailer(*document);
  for (size_t i = 0; i < document->TableSize(); ++i) {
    if (CPdfIndirectObject* object = document->ObjectAt(i)) object->save_number = 0;
  }

  RETURN_IF_FAILED(RunHook(PdfSavePhase::kBeforeHeader));
  RETURN_IF_FAILED(output_->WriteText(Str_FormatA(
      "%%PDF-%d.%d\n%%\xE2\xE3\xCF\xD3\n", options_.version >> 4 & 15, options_.version & 15)));
  RETURN_IF_FAILED(RunHook(PdfSavePhase::kAfterHeader));
  RETURN_IF_FAILED(WriteEncryptDictionary());
  RETURN_IF_FAILED(RunHook(PdfSavePhase::kAfterEncrypt));
  RETURN_IF_FAILED(WriteObjects());
  RETURN_IF_FAILED(FinishObjects());
  RETURN_IF_FAILED(RunHook(PdfSavePhase::kAfterObjects));
  RETURN_IF_FAILED(WriteCrossReference());
  RETURN_IF_FAILED(RunHook(PdfSavePhase::kAfterEnd));
  return output_->Flush().Code();
}

ErrCode CPdfDocWriter::RunHook(PdfSavePhase phase) {
  return options_.hook ? options_.hook(phase, *this) : kOk;
}

ErrCode CPdfDocWriter::WriteEncryptDictionary() {
  if (!options_.security) return kOk;
  CPdfIndirectObject* object = document_->NewObject(options_.security->ToDictionary());
  trailer_.SetReference("Encrypt", object);
  std::string text;
  AppendValue(object->Value(), {}, &text, true);
  int64_t offset = 0;
  return WriteVerbatimObject(object, text, &offset);
}

ErrCode CPdfDocWriter::WriteVerbatimObject(CPdfIndirectObject* object, std::string_view text,
                                           int64_t* offset) {
  if (object->save_number == 0) object->save_number = ReserveNumber();
  RETURN_IF_FAILED(WriteBody(object->save_number, text));
  *offset = GetPosition() - std::ssize(kEndOfObject) - std::ssize(text);
  return kOk;
}

std::string CPdfDocWriter::TextOfObject(CPdfIndirectObject* object) {
  if (object->save_number == 0) object->save_number = ReserveNumber();
  return std::string(TextInFile(object->save_number, object->Value()));
}

ErrCode CPdfDocWriter::WriteObjects() {
  CProgress& progress = document_->Progress();
  progress.Begin(ClampCast<uint32_t>(document_->TableSize()));
  const CScopeExit end([&] { progress.End(); });
  for (const std::string_view key : {"Root", "Info"}) {
    // Readers expect these two to be no chains of references.
    CPdfIndirectObject* object = trailer_.Get(key).AsObject();
    trailer_.SetReference(key, object);
    if (object) NumberObject(object);
    RETURN_IF_FAILED(WriteQueue());
  }
  return kOk;
}

ErrCode CPdfDocWriter::WriteQueue() {
  for (; !queue_.empty(); queue_.pop_front()) {
    RETURN_IF_FAILED(WriteObject(queue_.front()));
    if (!document_->Progress().Step()) return kErrPdfCancelled;
  }
  return kOk;
}

ErrCode CPdfDocWriter::WriteObject(CPdfIndirectObject* object) {
  const uint32_t number = object->save_number;
  if (entries_[number].offset >= 0) return kOk;
  RETURN_IF_FAILED(object->Load());
  const CPdfObject& value = object->Value();
  if (!object->Stream()) {
    const bool is_catalog = object == trailer_.Get("Root").GetReference();
    return is_catalog ? WriteInFile(number, value) : WritePlainObject(number, value);
  }

  RETURN_IF_FAILED(object->Stream()->ReadEncoded(&data_));
  EncryptStream(number, *value.AsDictionary(), &data_);
  if (!CheckedCast<int32_t>(data_.size())) return kErrIoTooLarge;
  object->Stream()->UpdateDictionary(value.AsDictionary(), data_.size());
  return WriteBody(number, TextInFile(number, value), &data_);
}

uint32_t CPdfDocWriter::ReserveNumber() {
  entries_.emplace_back();
  return static_cast<uint32_t>(entries_.size() - 1);
}

uint32_t CPdfDocWriter::NumberObject(CPdfIndirectObject* object) {
  // An object that is only a reference is passed over: not every reader follows such chains.
  if (object->save_number == 0) {
    CPdfIndirectObject* holder = CPdfObject::Reference(object).AsObject();
    if (holder && holder != object) return object->save_number = NumberObject(holder);
    object->save_number = ReserveNumber();
    queue_.push_back(object);
  }
  return object->save_number;
}

void CPdfDocWriter::AppendValue(const CPdfObject& value, const PdfObjectCipher& cipher,
                                std::string* text, bool compact) {
  CPdfValueWriter(text, numberer_, cipher).WriteValue(value, compact);
}

std::string CPdfDocWriter::TrailerText() {
  std::string text;
  CPdfValueWriter(&text, numberer_, {}).WriteEntries(trailer_, false);
  const std::string id = Str_ToHex(AsBytes(options_.file_id));
  return text + "/ID [<" + id + "><" + id + ">]\n";
}

std::string_view CPdfDocWriter::TextInFile(uint32_t number, const CPdfObject& value) {
  const CPdfSecurityHandler* security = options_.security;
  text_.clear();
  AppendValue(
      value,
      security ? security->CipherFor(number, 0, security->StringMethod()) : PdfObjectCipher(),
      &text_);
  return text_;
}

ErrCode CPdfDocWriter::WriteInFile(uint32_t number, const CPdfObject& value) {
  return WriteBody(number, TextInFile(number, value));
}

ErrCode CPdfDocWriter::WriteBody(uint32_t number, std::string_view text, const Bytes* data) {
  entries_[number].offset = GetPosition();
  RETURN_IF_FAILED(output_->WriteText(std::to_string(number) + " 0 obj\n"));
  RETURN_IF_FAILED(output_->WriteText(text));
  if (data) {
    RETURN_IF_FAILED(output_->WriteText("\nstream\r\n"));
    RETURN_IF_FAILED(output_->Write(*data));
    RETURN_IF_FAILED(output_->WriteText("\rendstream"));
  }
  return output_->WriteText(kEndOfObject).Code();
}

void CPdfDocWriter::EncryptStream(uint32_t number, const CPdfDictionary& dictionary,
                                  Bytes* data) const {
  const CPdfSecurityHandler* security = options_.security;
  if (security) security->CipherFor(number, 0, security->StreamMethod(dictionary)).Encrypt(data);
}
