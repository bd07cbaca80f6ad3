#include "pdf/objects/parser/xref_reader.h"

#include <algorithm>
#include <unordered_set>

#include "base/byte_reader.h"
#include "pdf/objects/streams/pdf_stream.h"

namespace {

constexpr int64_t kTailWindow = 8192;
constexpr int64_t kNoSection = 0;
// The limit of ISO 32000-1, annex C.
constexpr int64_t kMaxObjectCount = 8'388'608;
constexpr int64_t kMaxFieldWidth = 8;

enum class RowType : uint64_t { kFree = 0, kInFile = 1, kCompressed = 2 };

bool IsValidSubsection(std::optional<int64_t> first, std::optional<int64_t> count) {
  return first && count && RangeFits(*first, *count, kMaxObjectCount);
}

// From behind "xref" to the end of the trailer.
ErrCode ReadXrefTable(CPdfLexer& lexer, std::vector<PdfObjectLocation>* entries,
                      CPdfObject* trailer) {
  PdfToken token;
  while (Err_Succeeded(lexer.NextObject(&token)) && !token.IsKeyword("trailer")) {
    const std::optional<int64_t> first = token.AsInteger(), count = lexer.NextInteger();
    if (!IsValidSubsection(first, count)) return kErrPdfBadXref;
    for (int64_t number = *first; number < *first + *count; ++number) {
      const std::optional<int64_t> offset = lexer.NextInteger(), generation = lexer.NextInteger();
      if (!offset || !generation || Err_Failed(lexer.NextObject(&token)) ||
          token.type != PdfToken::Type::kKeyword) {
        return kErrPdfBadXref;
      }
      entries->push_back({static_cast<uint32_t>(number), static_cast<uint16_t>(*generation), false,
                          token.text.starts_with('f') ? 0 : *offset});
    }
  }
  if (Err_Failed(lexer.NextObject(&token)) || !token.value.AsDictionary()) return kErrPdfBadXref;
  *trailer = std::move(token.value);
  return kOk;
}

ErrCode ReadRows(const CPdfDictionary& dictionary, ByteSpan data,
                 std::vector<PdfObjectLocation>* entries) {
  const CPdfArray* w = dictionary.Get("W").AsArray();
  if (!w || w->size() != 3) return kErrPdfBadXref;
  int64_t widths[3];
  for (size_t i = 0; i < 3; ++i) {
    widths[i] = (*w)[i].AsInteger().value_or(-1);
    if (widths[i] < 0 || widths[i] > kMaxFieldWidth) return kErrPdfBadXref;
  }
  if (widths[1] == 0) return kErrPdfBadXref;

  const CPdfArray whole = {CPdfObject::Integer(0), dictionary.Get("Size")};
  const CPdfArray* index = dictionary.Get("Index").AsArray();
  if (!index || index->size() < 2) index = &whole;
  CByteReader rows(data);
  for (size_t i = 0; i + 1 < index->size(); i += 2) {
    const std::optional<int64_t> first = (*index)[i].AsInteger(),
                                 count = (*index)[i + 1].AsInteger();
    if (!IsValidSubsection(first, count) || std::ssize(*entries) + *count > kMaxObjectCount)
      return kErrPdfBadXref;
    for (int64_t number = *first; number < *first + *count; ++number) {
      const RowType type = widths[0] == 0 ? RowType::kInFile : RowType{rows.Unsigned(widths[0])};
      const auto place = ClampCast<int64_t>(rows.Unsigned(widths[1]));
      const auto generation = static_cast<uint16_t>(rows.Unsigned(widths[2]));
      if (!rows.Ok()) return kErrPdfBadXref;
      const bool compressed = type == RowType::kCompressed;
      entries->push_back({static_cast<uint32_t>(number), compressed ? uint16_t{0} : generation,
                          compressed, compressed || type == RowType::kInFile ? place : 0});
    }
  }
  return kOk;
}

}  // namespace

// Each section is read once, so a Prev chain that loops ends.
ErrCode CXrefReader::Read() {
  int64_t offset = kNoSection;
  RETURN_IF_FAILED(FindStartXref(&offset));
  std::unordered_set<int64_t> visited;
  do {
    if (!visited.insert(offset).second) return kErrPdfBadXref;
    RETURN_IF_FAILED(ReadSection(offset, &offset));
  } while (offset != kNoSection);

  for (CPdfDictEntry& entry : document_->Trailer()) Resolve(&entry.value);
  return kOk;
}

ErrCode CXrefReader::FindStartXref(int64_t* offset) {
  constexpr std::string_view kKeyword = "startxref";
  const int64_t size = std::min(input_->GetSize(), kTailWindow);
  Bytes tail;
  RETURN_IF_FAILED(Strm_ReadRange(*input_, input_->GetSize() - size, size, &tail));
  std::string_view text = AsText(tail);
  for (size_t at; (at = text.rfind(kKeyword)) != text.npos; text = text.substr(0, at)) {
    if (const auto value = CPdfLexer(ByteSpan(tail).subspan(at + kKeyword.size())).NextInteger()) {
      *offset = *value;
      return kOk;
    }
  }
  return kErrPdfXrefNotFound;
}

ErrCode CXrefReader::ReadSection(int64_t offset, int64_t* previous) {
  if (offset < 0 || offset >= input_->GetSize()) return kErrPdfBadXref;
  Entries entries;
  CPdfObject trailer;
  RETURN_IF_FAILED(parser_.Parse(offset, {}, [&](CPdfLexer& lexer) {
    entries.clear();
    trailer = {};
    PdfToken token;
    lexer.NextObject(&token);
    if (token.IsKeyword("xref")) return ReadXrefTable(lexer, &entries, &trailer);
    return token.AsInteger() ? kOk : kErrPdfBadXref;
  }));
  if (trailer.IsNull()) RETURN_IF_FAILED(ReadXrefStream(offset, &entries, &trailer));
  const CPdfDictionary& values = *trailer.AsDictionary();

  // In a hybrid file, the table calls free what its XRefStm defines.
  Define(entries, false);
  if (const auto hidden_offset = values.Get("XRefStm").AsInteger()) {
    Entries hidden;
    CPdfObject ignored;
    RETURN_IF_FAILED(ReadXrefStream(*hidden_offset, &hidden, &ignored));
    Define(hidden, false);
  }
  Define(entries, true);

  for (const auto& [key, value] : values) {
    if (!document_->Trailer().Find(key)) document_->Trailer().Set(key, value);
  }
  *previous = values.Get("Prev").AsInteger().value_or(kNoSection);
  return kOk;
}

ErrCode CXrefReader::ReadXrefStream(int64_t offset, Entries* entries, CPdfObject* trailer) {
  PdfObjectBody body;
  PdfDataBuffer range;
  if (Err_Failed(parser_.ParseIndirectObject(offset, {}, &body)) || body.stream_offset < 0)
    return kErrPdfBadXref;
  CPdfDictionary& dictionary = *body.value.AsDictionary();
  if (CPdfObject* length = dictionary.Find("Length")) Resolve(length);
  if (Err_Failed(parser_.LocateStreamData(body, &range))) return kErrPdfBadXref;
  PdfFilterList filters;
  RETURN_IF_FAILED(Pdf_ReadFilterList(dictionary, &filters));
  Bytes data;
  RETURN_IF_FAILED(CPdfStream(nullptr, std::move(range), std::move(filters), {}).ReadAll(&data));
  RETURN_IF_FAILED(ReadRows(dictionary, data, entries));
  *trailer = std::move(body.value);
  return kOk;
}

void CXrefReader::Define(const Entries& entries, bool free_numbers) {
  for (const PdfObjectLocation& entry : entries) {
    if ((entry.place == 0) != free_numbers || entry.number == 0) continue;
    if (entry.number >= settled_.size()) settled_.resize(entry.number + 1);
    if (!settled_[entry.number] && !free_numbers) document_->DefineObject(entry);
    settled_[entry.number] = true;
  }
}

namespace {

void ToNumbers(CPdfObject* value) {
  if (const CPdfIndirectObject* target = value->GetReference()) {
    *value = CPdfObject::Unresolved(target->Location().number);
  } else if (value->Kind() == PdfObjectKind::kArray) {
    for (CPdfObject& element : *value->AsArray()) ToNumbers(&element);
  } else if (value->Kind() == PdfObjectKind::kDictionary) {
    for (CPdfDictEntry& entry : *value->AsDictionary()) ToNumbers(&entry.value);
  }
}

}  // namespace

std::shared_ptr<const PdfTableFinding> CXrefReader::Finding() const {
  auto finding = std::make_shared<PdfTableFinding>();
  for (size_t number = 0; number < document_->TableSize(); ++number) {
    if (const CPdfIndirectObject* object = document_->GetObject(number))
      finding->objects.push_back(object->Location());
  }
  finding->trailer = document_->Trailer();
  for (CPdfDictEntry& entry : finding->trailer) ToNumbers(&entry.value);
  return finding;
}

void CXrefReader::Restore(const PdfTableFinding& finding) {
  for (const PdfObjectLocation& location : finding.objects) document_->DefineObject(location);
  document_->Trailer() = finding.trailer;
  for (CPdfDictEntry& entry : document_->Trailer()) Resolve(&entry.value);
}

void CXrefReader::Resolve(CPdfObject* value) const {
  if (const auto number = value->GetUnresolvedNumber()) {
    *value = CPdfObject::Reference(document_->GetObject(*number));
  } else if (value->Kind() == PdfObjectKind::kArray) {
    for (CPdfObject& element : *value->AsArray()) Resolve(&element);
  } else if (value->Kind() == PdfObjectKind::kDictionary) {
    for (CPdfDictEntry& entry : *value->AsDictionary()) Resolve(&entry.value);
  }
}
