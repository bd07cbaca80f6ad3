#include "pdf/objects/model/document.h"

#include <algorithm>
#include <unordered_set>

#include "base/error_registry.h"
#include "base/io/window_stream.h"
#include "base/text/string_util.h"
#include "pdf/objects/color/color_cache.h"
#include "pdf/objects/parser/reader.h"
#include "pdf/objects/streams/pdf_stream.h"

namespace {

constexpr int kLatestMinorVersion = 7;
constexpr int kObjectStreamMinorVersion = 5;
constexpr int64_t kHeaderWindow = 1024;
constexpr std::string_view kSignature = "%PDF-";

// Of a text that starts like "1.4". PDF 2.0 counts as the latest version that we know.
std::optional<int> ParseMinorVersion(std::string_view text) {
  if (text.size() < 3 || !Str_IsDigit(text[0]) || text[1] != '.' || !Str_IsDigit(text[2])) {
    return std::nullopt;
  }
  return text[0] > '1' ? kLatestMinorVersion : std::min(text[2] - '0', kLatestMinorVersion);
}

// Where each "%PDF-" that begins in the head starts, even one that ends behind it.
ErrCode FindHeaders(CStream& input, std::vector<int64_t>* headers) {
  const int64_t size = std::min<int64_t>(input.GetSize(), kHeaderWindow + kSignature.size() - 1);
  Bytes head;
  RETURN_IF_FAILED(Strm_ReadRange(input, 0, size, &head));
  for (size_t at = 0; (at = AsText(head).find(kSignature, at)) != std::string_view::npos; ++at)
    headers->push_back(static_cast<int64_t>(at));
  return kOk;
}

bool IsRead(ErrCode code) { return Err_Succeeded(code) || code == kErrPdfPasswordRequired; }

int FindHeaderVersion(std::string_view head) {
  for (size_t at; (at = head.find(kSignature)) != head.npos;) {
    head.remove_prefix(at + kSignature.size());
    if (const auto minor = ParseMinorVersion(head)) return *minor;
  }
  return 0;
}

bool IsPagesNode(const CPdfDictionary& node) {
  const auto type = node.Get("Type").AsName();
  return type ? type == "Pages" : node.Has("Kids");
}

void CollectNameTree(const CPdfDictionary* root, PdfNameMap* names) {
  std::unordered_set<const void*> visited;
  for (std::vector pending = {root}; !pending.empty();) {
    const CPdfDictionary* node = pending.back();
    pending.pop_back();
    if (!node) continue;
    const CPdfArray* kids = node->Get("Kids").AsArray();
    const CPdfArray* pairs = node->Get("Names").AsArray();
    if (kids && visited.insert(kids).second) {
      for (auto kid = kids->rbegin(); kid != kids->rend(); ++kid)
        pending.push_back(kid->AsDictionary());
    }
    if (!pairs || !visited.insert(pairs).second) continue;
    for (size_t i = 0; i + 1 < pairs->size(); i += 2) {
      if (const auto key = (*pairs)[i].AsNameOrString())
        (*names)[std::string(*key)] = &(*pairs)[i + 1];
    }
  }
}

}  // namespace

CPdfDocument::CPdfDocument() : table_(1) {}

CPdfDocument::~CPdfDocument() = default;

ErrCode CPdfDocument::Open(std::unique_ptr<CStream> input) {
  if (!input || input_ || table_.size() > 1) return kErrPdfInvalidArgument;
  input_ = std::move(input);
  reader_ = std::make_unique<CPdfReader>(this, input_.get());
  ErrCode code = reader_->Read();
  std::vector<int64_t> headers;
  if (IsRead(code) || Err_Failed(FindHeaders(*input_, &headers))) return code;
  // Mail and web servers put lines of their own before the header, and then the offsets count
  // from the header. Those lines may quote a header themselves, and a resumed download may leave
  // the cut-off start of another file, header and all, before the whole one.
  std::erase(headers, 0);
  if (headers.empty()) return code;
  ForgetRead();
  std::unique_ptr<CStream> file = std::move(input_);
  for (const int64_t header : headers) {
    auto window = std::make_unique<CWindowStream>(std::move(file), header);
    CWindowStream& view = *window;
    input_ = std::move(window);
    reader_ = std::make_unique<CPdfReader>(this, input_.get());
    code = reader_->Read();
    if (IsRead(code) || header == headers.back()) return code;
    ForgetRead();
    file = std::move(view).TakeInner();
    input_.reset();
  }
  return code;
}

void CPdfDocument::ForgetRead() {
  reader_.reset();
  table_.clear();
  table_.resize(1);
  file_table_size_ = 0;
  has_compressed_objects_ = false;
  trailer_ = {};
  ForgetInheritance();
}

ErrCode CPdfDocument::ContinueRead() {
  return reader_ ? reader_->Read() : Err_FailWith(kErrPdfNotReady, "no document is being read");
}

CPdfSecurityHandler* CPdfDocument::GetSecurityHandler() const {
  return reader_ ? reader_->SecurityHandler() : nullptr;
}

ErrCode CPdfDocument::GetVersion(int* minor) {
  if (!input_) return kErrPdfNotRead;
  Bytes head;
  RETURN_IF_FAILED(Strm_ReadRange(*input_, 0, std::min(input_->GetSize(), kHeaderWindow), &head));
  const auto declared = Catalog() ? Catalog()->Get("Version").AsName() : std::nullopt;
  *minor = std::max({FindHeaderVersion(AsText(head)),
                     ParseMinorVersion(declared.value_or("")).value_or(0),
                     has_compressed_objects_ ? kObjectStreamMinorVersion : 0});
  return kOk;
}

void CPdfDocument::DefineObject(const PdfObjectLocation& location) {
  if (location.number >= table_.size()) table_.resize(location.number + 1);
  table_[location.number] = std::make_unique<CPdfIndirectObject>(this, location);
  file_table_size_ = table_.size();
  has_compressed_objects_ |= location.compressed;
}

CPdfIndirectObject* CPdfDocument::NewObject(CPdfObject value) {
  return table_.emplace_back(std::make_unique<CPdfIndirectObject>(this, std::move(value))).get();
}

ErrCode CPdfDocument::NewStreamObject(CPdfDictionary dictionary, Bytes data,
                                      CPdfIndirectObject** object) {
  auto stream = std::make_unique<CPdfStream>(&data_store_);
  RETURN_IF_FAILED(stream->SetRawData(std::move(data)));
  *object = NewObject(std::move(dictionary));
  (*object)->SetStream(std::move(stream));
  return kOk;
}

ErrCode CPdfDocument::CollectPages(std::vector<CPdfIndirectObject*>* pages,
                                   std::vector<uint32_t>* unread) const {
  pages->clear();
  if (unread) unread->clear();
  if (!Catalog()) return Err_FailWith(kErrPdfNotReady, "the document has no catalog");
  if (!Catalog()->Has("Pages")) return kOk;

  std::unordered_set<const CPdfArray*> visited;
  size_t lost = 0;
  const CPdfObject* const root = &Catalog()->Get("Pages");
  for (std::vector pending = {root}; !pending.empty();) {
    const CPdfObject* value = pending.back();
    pending.pop_back();
    CPdfDictionary* node = nullptr;
    const ErrCode resolved = Pdf_ResolveAs(*value, &node);
    const bool holds_nothing = resolved == kErrPdfRequiredMissing || resolved == kErrPdfWrongKind;
    if (value != root && (holds_nothing || !value->GetReference())) {
      if (unread) unread->push_back(static_cast<uint32_t>(pages->size() + lost));
      ++lost;
      continue;
    }
    RETURN_IF_FAILED(resolved);
    if (value != root && !IsPagesNode(*node)) {
      pages->push_back(value->AsObject());
      continue;
    }
    CPdfArray* kids = nullptr;
    RETURN_IF_FAILED(Pdf_ResolveAs(node->Get("Kids"), &kids));
    if (!visited.insert(kids).second) return kErrPdfBadStructure;
    for (auto kid = kids->rbegin(); kid != kids->rend(); ++kid) pending.push_back(&*kid);
  }
  return kOk;
}

ErrCode CPdfDocument::CollectNames(std::string_view category, PdfNameMap* names) const {
  if (!Catalog()) return kOk;
  if (const CPdfDictionary* trees = Catalog()->Get("Names").AsDictionary()) {
    CollectNameTree(trees->Get(category).AsDictionary(), names);
  }
  const CPdfDictionary* dests =
      category == "Dests" ? Catalog()->Get("Dests").AsDictionary() : nullptr;
  if (dests) {
    for (const auto& [name, value] : *dests) (*names)[name] = &value;
  }
  return kOk;
}

CPdfIndirectObject* CPdfDocument::FindInheritingNode(CPdfIndirectObject* node, size_t kind) {
  const std::string_view key = kPdfInheritedKeys[kind];
  auto& known = inheriting_[kind];
  std::vector<const CPdfIndirectObject*> walked;
  std::unordered_set<const CPdfIndirectObject*> met;
  CPdfIndirectObject* found = nullptr;
  for (CPdfIndirectObject* at = node; at && met.insert(at).second;) {
    if (const auto hit = known.find(at); hit != known.end()) {
      found = hit->second;
      break;
    }
    CPdfDictionary* dictionary = at->Dictionary();
    if (!dictionary) break;
    walked.push_back(at);
    if (dictionary->Has(key)) {
      found = at;
      break;
    }
    at = dictionary->Get("Parent").AsObject();
  }
  if (found && !found->Dictionary()->Has(key)) {
    known.clear();
    return FindInheritingNode(node, kind);
  }
  for (const CPdfIndirectObject* at : walked) known[at] = found;
  return found;
}

void CPdfDocument::ForgetInheritance() {
  for (auto& known : inheriting_) known.clear();
}

CPdfColorCache& CPdfDocument::Colors() {
  if (!colors_) colors_ = std::make_unique<CPdfColorCache>();
  return *colors_;
}
