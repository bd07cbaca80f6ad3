#include "pdf/edit/document/edit_document.h"

#include <atomic>
#include <chrono>
#include <random>
#include <unordered_set>

#include "base/crypto/md5.h"
#include "base/io/file_system.h"
#include "base/io/replacing_file.h"
#include "base/scope_exit.h"
#include "base/text/format.h"
#include "base/text/string_util.h"
#include "pdf/edit/document/object_util.h"
#include "pdf/edit/document/producer.h"
#include "pdf/edit/images/image_catalog.h"
#include "pdf/edit/navigation/outline_tree.h"
#include "pdf/edit/text/text_extractor.h"
#include "pdf/objects/parser/reader.h"

namespace {

constexpr int kVersion1 = 0x10;
constexpr uint32_t kSaveProgressUnits = 10000;

uint64_t NextEdition() {
  static std::atomic<uint64_t> last = 0;
  return ++last;
}

std::string MakeFileId() {
  static const uint32_t kProcessSeed = std::random_device()();
  const auto now = std::chrono::system_clock::now().time_since_epoch().count();
  return std::string(
      AsText(CMd5::Of(AsBytes(Str_FormatA("%d %d %d", kProcessSeed, now, NextEdition())))));
}

// A member of a content array that is no stream would be written as null, which readers take as
// damage. True where one was dropped.
bool DropMissingContent(CPdfIndirectObject& page) {
  CPdfArray* contents = page.Dictionary() ? page.Dictionary()->Get("Contents").AsArray() : nullptr;
  if (!contents) return false;
  const size_t before = contents->size();
  std::erase_if(*contents, [](const CPdfObject& member) {
    CPdfIndirectObject* object = member.GetReference();
    return !object || (Err_Succeeded(object->Load()) && !object->Stream());
  });
  return contents->size() != before;
}

// The pages take along what they inherited from the nodes that are left behind, and lose what the
// new root would give them that they did not have.
void MovePageInheritance(CPdfIndirectObject& page, const CPdfIndirectObject* old_root,
                         const CPdfDictionary& new_root) {
  CPdfDictionary& dictionary = *page.Dictionary();
  CPdfIndirectObject* parent = dictionary.Get("Parent").AsObject();
  for (size_t kind = 0; kind < std::size(kPdfInheritedKeys); ++kind) {
    const std::string_view key = kPdfInheritedKeys[kind];
    if (dictionary.Has(key)) continue;
    CPdfIndirectObject* holder =
        parent ? page.Document().FindInheritingNode(parent, kind) : nullptr;
    if (holder && holder != old_root) {
      dictionary.Set(key, CPdfObject(holder->Dictionary()->Get(key)));
    } else if (!holder && new_root.Has(key)) {
      if (key == "Rotate") dictionary.Set(key, CPdfObject::Integer(0));
      if (key == "Resources") dictionary.Set(key, CPdfDictionary());
      if (key == "CropBox" && dictionary.Has("MediaBox"))
        dictionary.Set(key, CPdfObject(dictionary.Get("MediaBox")));
    }
  }
}

}  // namespace

CPdfEditDocument::CPdfEditDocument() : file_id_(MakeFileId()), edition_(NextEdition()) {}

CPdfEditDocument::~CPdfEditDocument() { Close(); }

ErrCode CPdfEditDocument::OpenFile(WStringView path) {
  if (!IsEmpty()) return kErrEditReadSequence;
  auto stream = std::make_unique<CFileStream>();
  RETURN_IF_FAILED(stream->OpenForReading(path));
  CFileStream* const file = stream.get();
  const ErrCode code = Open(std::move(stream));
  if (!IsEmpty()) source_file_ = file;
  return code;
}

ErrCode CPdfEditDocument::Open(std::unique_ptr<CStream> stream) {
  if (!IsEmpty()) return kErrEditReadSequence;
  save.security = SaveSecurity::kKeep;
  pdf_ = std::make_unique<CPdfDocument>();
  const ErrCode code = CompleteOpen(pdf_->Open(std::move(stream)));
  if (IsEmpty()) Close();
  return code;
}

ErrCode CPdfEditDocument::SetPassword(std::string_view password) {
  if (state_ == State::kPasswordRequired) return pdf_->Reader()->SetPassword(password);
  if (state_ != State::kRestricted) return kErrEditReadSequence;
  // The user password, given again, would take back nothing; the key stays the same.
  CPdfSecurityHandler probe = *pdf_->GetSecurityHandler();
  RETURN_IF_FAILED(probe.Authenticate(password));
  if (!probe.IsOwner()) return kErrPdfWrongPassword;
  pdf_->GetSecurityHandler()->AdoptKey(probe);
  return kOk;
}

ErrCode CPdfEditDocument::FinishOpen() {
  if (state_ == State::kRestricted) {
    if (pdf_->GetSecurityHandler()->IsOwner()) state_ = State::kOpen;
    return kOk;
  }
  return state_ == State::kPasswordRequired ? CompleteOpen(pdf_->ContinueRead())
                                            : kErrEditReadSequence;
}

uint32_t CPdfEditDocument::Rights() const {
  if (state_ != State::kRestricted) return kPdfRightsAll;
  return pdf_->GetSecurityHandler()->Rights();
}

ErrCode CPdfEditDocument::CompleteOpen(ErrCode read_result) {
  if (read_result == kErrPdfPasswordRequired) state_ = State::kPasswordRequired;
  RETURN_IF_FAILED(read_result);
  int minor = 0;
  RETURN_IF_FAILED(pdf_->GetVersion(&minor));
  save.version = kVersion1 + minor;
  state_ = read_result == kPdfReadRestricted ? State::kRestricted : State::kOpen;
  pdf_->Progress().SetCallback(progress_callback_);
  return kOk;
}

void CPdfEditDocument::StartNew(int version) {
  pdf_ = std::make_unique<CPdfDocument>();
  CPdfIndirectObject* pages = pdf_->NewObject(CPdfDictionary{{"Type", CPdfObject::Name("Pages")},
                                                             {"Kids", CPdfArray()},
                                                             {"Count", CPdfObject::Integer(0)}});
  pdf_->Trailer().SetReference(
      "Root", pdf_->NewObject(CPdfDictionary{{"Type", CPdfObject::Name("Catalog")},
                                             {"Pages", CPdfObject::Reference(pages)}}));
  pdf_->Progress().SetCallback(progress_callback_);
  save.version = version;
  state_ = State::kOpen;
}

void CPdfEditDocument::Close() {
  ReleaseDerived();
  outlines_.reset();
  page_list_.reset();
  cut_pages_.clear();
  cut_drawing_pages_.clear();
  cut_objects_.clear();
  placed_importers_.clear();
  field_prefixes_.clear();
  resource_importers_.clear();
  save.signature_hook = nullptr;
  source_file_ = nullptr;
  pdf_.reset();
  state_ = State::kEmpty;
}

ErrCode CPdfEditDocument::MoveSource(WStringView new_path) {
  if (!source_file_) return kErrEditInvalidArgument;
  return Path_SameFile(new_path, source_file_->GetName()) ? kOk
                                                          : source_file_->Rename(new_path).Code();
}

ErrCode CPdfEditDocument::LetGoOfSource() {
  return source_file_ ? source_file_->LetGo() : kErrEditNotRead;
}

ErrCode CPdfEditDocument::TakeUpSource() {
  return source_file_ ? source_file_->TakeUp() : kErrEditNotRead;
}

void CPdfEditDocument::SetProgressCallback(ProgressCallback callback) {
  progress_callback_ = std::move(callback);
  if (pdf_) pdf_->Progress().SetCallback(progress_callback_);
}

ErrCode CPdfEditDocument::LoadPageList(std::vector<CPdfIndirectObject*>** pages) {
  if (!page_list_) {
    std::vector<CPdfIndirectObject*> collected;
    RETURN_IF_FAILED(pdf_->CollectPages(&collected, &unread_pages_));
    pages_lacking_content_.clear();
    for (size_t index = 0; index < collected.size(); ++index) {
      if (DropMissingContent(*collected[index]))
        pages_lacking_content_.push_back(static_cast<uint32_t>(index));
    }
    page_list_ = std::move(collected);
  }
  *pages = &*page_list_;
  return kOk;
}

ErrCode CPdfEditDocument::GetPage(uint32_t index, CPdfIndirectObject** page) {
  std::vector<CPdfIndirectObject*>* pages = nullptr;
  RETURN_IF_FAILED(LoadPageList(&pages));
  if (index >= pages->size()) return kErrEditWrongPage;
  *page = (*pages)[index];
  return kOk;
}

ErrCode CPdfEditDocument::NumberPages(const std::unordered_set<const CPdfIndirectObject*>& chosen,
                                      std::vector<uint32_t>* numbers) {
  numbers->clear();
  if (chosen.empty()) return kOk;
  std::vector<CPdfIndirectObject*>* pages = nullptr;
  RETURN_IF_FAILED(LoadPageList(&pages));
  for (size_t index = 0; index < pages->size(); ++index) {
    if (chosen.contains((*pages)[index])) numbers->push_back(static_cast<uint32_t>(index));
  }
  return kOk;
}

ErrCode CPdfEditDocument::GetDestResolver(CPdfDestResolver** resolver) {
  std::vector<CPdfIndirectObject*>* pages = nullptr;
  RETURN_IF_FAILED(LoadPageList(&pages));
  if (!resolver_) resolver_ = std::make_unique<CPdfDestResolver>(pdf_.get(), pages);
  *resolver = resolver_.get();
  return kOk;
}

ErrCode CPdfEditDocument::GetOutlineTree(CPdfOutlineTree** tree) {
  if (!outlines_) {
    auto made = std::make_unique<CPdfOutlineTree>(pdf_.get());
    RETURN_IF_FAILED(made->RepairLinks());
    outlines_ = std::move(made);
  }
  *tree = outlines_.get();
  return kOk;
}

void CPdfEditDocument::ReleaseDerived() {
  resolver_.reset();
  image_list.reset();
  text_extractor.reset();
  if (pdf_) pdf_->ForgetInheritance();
  edition_ = NextEdition();
}

CPdfImporter& CPdfEditDocument::ResourceImporterFor(const CPdfEditDocument& source) {
  const auto is_wanted = [](CPdfIndirectObject* object) {
    return !Pdf_IsDocumentStructure(object);
  };
  return resource_importers_.try_emplace(source.edition_, pdf_.get(), is_wanted).first->second;
}

CPdfImporter& CPdfEditDocument::PlacedImporterFor(const CPdfEditDocument& source) {
  const auto is_wanted = [](CPdfIndirectObject* object) {
    return !Pdf_IsDocumentStructure(object) && !Pdf_IsPagePart(object);
  };
  CPdfImporter& resources = ResourceImporterFor(source);
  return placed_importers_.try_emplace(source.edition_, pdf_.get(), is_wanted, &resources)
      .first->second;
}

void CPdfEditDocument::SetInfo(std::string_view key, WStringView text) {
  CPdfDictionary& trailer = pdf_->Trailer();
  if (!trailer.Get("Info").AsDictionary())
    trailer.SetReference("Info", pdf_->NewObject(CPdfDictionary()));
  trailer.Get("Info").AsDictionary()->Set(key, CPdfString::FromText(text));
}

std::optional<CPdfSecurityHandler> CPdfEditDocument::MakeSecurityHandler() const {
  if (save.security == SaveSecurity::kEncrypt) {
    return CPdfSecurityHandler::Create(save.key_bits, save.permissions, AsBytes(file_id_),
                                       save.user_password, save.owner_password);
  }
  if (save.security == SaveSecurity::kCarry) return carried_security_;
  if (save.security == SaveSecurity::kKeep && pdf_->GetSecurityHandler())
    return *pdf_->GetSecurityHandler();
  return std::nullopt;
}

ErrCode CPdfEditDocument::SaveAs(WStringView path, FileDisposition disposition) {
  RETURN_IF_FAILED(CheckSaveSecurity());
  const bool is_new = disposition == FileDisposition::kCreateNew;
  CReplacingFile file;
  RETURN_IF_FAILED(is_new ? file.OpenNew(path) : file.Open(path));
  const std::optional<CPdfSecurityHandler> handler = MakeSecurityHandler();
  const CPdfSecurityHandler* security = handler ? &*handler : nullptr;
  RETURN_IF_FAILED(Write(&file.Stream(), security));
  const bool is_source = !is_new && source_file_ && Path_SameFile(source_file_->GetName(), path);
  return is_source ? ReplaceSource(&file, security) : file.Commit();
}

ErrCode CPdfEditDocument::SaveTo(CStream* output) {
  RETURN_IF_FAILED(CheckSaveSecurity());
  const std::optional<CPdfSecurityHandler> handler = MakeSecurityHandler();
  return Write(output, handler ? &*handler : nullptr);
}

ErrCode CPdfEditDocument::CarrySecurity(const CPdfEditDocument& source) {
  if (!IsOpen() || !source.IsOpen()) return kErrEditReadSequence;
  const CPdfSecurityHandler* handler = source.pdf_->GetSecurityHandler();
  if (!handler) return kWarnEditNotEncrypted;
  carried_security_ = *handler;
  save.security = SaveSecurity::kCarry;
  return kOk;
}

ErrCode CPdfEditDocument::CheckSaveSecurity() const {
  const bool keeps = save.security == SaveSecurity::kKeep;
  return state_ == State::kRestricted && !keeps ? kErrEditOwnerPasswordRequired : kOk;
}

// The tree written is one node over the pages that were read, whatever the source's tree held
// besides them or claimed of their count. The root keeps what the pages inherit from it.
ErrCode CPdfEditDocument::WritePageTree() {
  std::vector<CPdfIndirectObject*>* pages = nullptr;
  RETURN_IF_FAILED(LoadPageList(&pages));
  CPdfDictionary& catalog = *pdf_->Catalog();
  CPdfIndirectObject* old_root = catalog.Get("Pages").AsObject();
  const CPdfDictionary* old_node = catalog.Get("Pages").AsDictionary();
  CPdfDictionary root = {{"Type", CPdfObject::Name("Pages")}};
  for (const std::string_view key : kPdfInheritedKeys) {
    if (old_node && old_node->Has(key)) root.Set(key, CPdfObject(old_node->Get(key)));
  }
  std::unordered_set<CPdfIndirectObject*> placed;
  CPdfArray kids;
  for (CPdfIndirectObject*& page : *pages) {
    MovePageInheritance(*page, old_root, root);
    // An object has one parent: a page that the tree names twice is written twice.
    if (!placed.insert(page).second) page = pdf_->NewObject(CPdfObject(page->Value()));
    kids.push_back(CPdfObject::Reference(page));
  }
  root.Set("Count", CPdfObject::Integer(static_cast<int64_t>(kids.size())));
  root.Set("Kids", std::move(kids));
  CPdfIndirectObject* tree = pdf_->NewObject(std::move(root));
  for (CPdfIndirectObject* page : *pages) page->Dictionary()->SetReference("Parent", tree);
  catalog.SetReference("Pages", tree);
  pdf_->ForgetInheritance();
  resolver_.reset();
  return kOk;
}

ErrCode CPdfEditDocument::Write(CStream* output, const CPdfSecurityHandler* security) {
  if (outlines_) outlines_->UpdateCounts();
  RETURN_IF_FAILED(WritePageTree());
  SetInfo("Producer", Edt_GetProducer());

  CSubProgress progress(progress_callback_);
  progress.BeginBlocks(1, kSaveProgressUnits);
  pdf_->Progress().SetCallback(Prog_Forward(&progress.Child()));
  const CScopeExit end([&] {
    pdf_->Progress().SetCallback(progress_callback_);
    progress.End();
  });
  // The key was derived from the identifier, so the two stay together.
  return CPdfDocWriter::Create({save.version, security ? security->FileId() : file_id_, security,
                                save.signature_hook})
      ->Save(pdf_.get(), output);
}

ErrCode CPdfEditDocument::ReplaceSource(CReplacingFile* file, const CPdfSecurityHandler* security) {
  const WString path = source_file_->GetName();
  source_file_->Close();
  if (const ErrCode code = file->Commit(); Err_Failed(code)) {
    source_file_->OpenForReading(path);
    return code;
  }
  Close();
  // What was written is opened again with the rights that the source had here.
  const ErrCode code = OpenFile(path);
  const bool is_locked = code == kErrPdfPasswordRequired || state_ == State::kRestricted;
  if (!is_locked || !security) return code;
  pdf_->GetSecurityHandler()->AdoptKey(*security);
  return FinishOpen();
}
