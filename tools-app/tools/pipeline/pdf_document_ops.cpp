#include "tools-app/tools/pipeline/pdf_document_ops.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "base/io/file_stream.h"
#include "base/io/file_system.h"
#include "base/io/stream.h"
#include "base/text/format.h"
#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "lang/lang_manager.h"
#include "pdf/edit/pdfe_extract.h"
#include "pdf/edit/pdfe_overlay.h"
#include "pdf/writer/pdfw_types.h"
#include "tools-app/model/items/document_password.h"
#include "tools-app/model/items/page_node.h"
#include "tools-app/model/items/thumbnail_holder.h"
#include "tools-app/settings/app_errors.h"
#include "tools-app/settings/failure_report.h"
#include "tools-app/settings/keys.h"
#include "tools-app/tools/pipeline/bookmark_io.h"
#include "tools-app/tools/wizard_tool.h"

namespace {

constexpr int32_t kQuarterTurnDegrees = 90;
constexpr double kLetterWidth = 612;
constexpr double kLetterHeight = 792;

constexpr std::pair<EditInfoKey, WString DocumentInfo::*> kInfoEntries[] = {
    {EditInfoKey::kTitle, &DocumentInfo::title},
    {EditInfoKey::kAuthor, &DocumentInfo::author},
    {EditInfoKey::kSubject, &DocumentInfo::subject},
    {EditInfoKey::kKeywords, &DocumentInfo::keywords},
    {EditInfoKey::kProducer, &DocumentInfo::producer},
    {EditInfoKey::kCreator, &DocumentInfo::creator},
};

ErrCode ReadGeneral(CPdfEditDocument* document, GeneralOptions* general) {
  EditPageMode mode = {};
  EditPageLayout layout = {};
  RETURN_IF_FAILED(PDFE_GetVersion(document, &general->version));
  RETURN_IF_FAILED(PDFE_GetViewerPreferences(document, &general->viewer_flags));
  RETURN_IF_FAILED(PDFE_GetPageMode(document, &mode));
  RETURN_IF_FAILED(PDFE_GetPageLayout(document, &layout));
  general->page_mode = static_cast<PdfwPageMode>(mode);
  general->page_layout = static_cast<PdfwPageLayout>(layout);
  return kOk;
}

bool ViewerSettingsDiffer(const GeneralOptions& one, const GeneralOptions& other) {
  return one.viewer_flags != other.viewer_flags || one.page_mode != other.page_mode ||
         one.page_layout != other.page_layout;
}

ErrCode InfoDiffers(CPdfEditDocument* document, const DocumentInfo& info, bool* differs) {
  *differs = false;
  if (!info.present) return kOk;
  for (const auto& [key, text] : kInfoEntries) {
    // Every file written names the engine as its producer, whatever it is given: a producer of
    // its own changes nothing, and asks no right.
    if (key == EditInfoKey::kProducer) continue;
    WString current;
    RETURN_IF_FAILED(PDFE_GetInfo(document, key, &current));
    *differs |= info.*text != current;
  }
  return kOk;
}

ErrCode WriteGeneral(CPdfEditDocument* document, const GeneralOptions& general) {
  GeneralOptions current;
  RETURN_IF_FAILED(ReadGeneral(document, &current));
  if (general.viewer_flags != current.viewer_flags)
    RETURN_IF_FAILED(PDFE_SetViewerPreferences(document, general.viewer_flags));
  if (general.page_mode != current.page_mode)
    RETURN_IF_FAILED(PDFE_SetPageMode(document, static_cast<EditPageMode>(general.page_mode)));
  if (general.page_layout != current.page_layout) {
    RETURN_IF_FAILED(
        PDFE_SetPageLayout(document, static_cast<EditPageLayout>(general.page_layout)));
  }
  return PDFE_SetVersion(document, general.version);
}

constexpr std::pair<EditInfoKey, WString DocumentInfo::*> kDateEntries[] = {
    {EditInfoKey::kCreationDate, &DocumentInfo::creation_date},
    {EditInfoKey::kModDate, &DocumentInfo::mod_date},
};

ErrCode WriteInfo(CPdfEditDocument* document, const DocumentInfo& info) {
  // The dates say when the content was made and changed, whatever else the settings give.
  for (const auto& [key, text] : kDateEntries) {
    WString current;
    RETURN_IF_FAILED(PDFE_GetInfo(document, key, &current));
    if (!(info.*text).empty() && info.*text != current)
      RETURN_IF_FAILED(PDFE_SetInfo(document, key, info.*text));
  }
  if (!info.present) return kOk;
  for (const auto& [key, text] : kInfoEntries) {
    WString current;
    RETURN_IF_FAILED(PDFE_GetInfo(document, key, &current));
    if (info.*text != current) RETURN_IF_FAILED(PDFE_SetInfo(document, key, info.*text));
  }
  for (const auto& [key, text] : info.others)
    RETURN_IF_FAILED(PDFE_SetOtherInfo(document, key, text));
  return kOk;
}

ErrCode WriteSecurity(CPdfEditDocument* document, const CSecuritySettings& settings) {
  EngineSecurity security;
  RETURN_IF_FAILED(settings.Get(&security));
  RETURN_IF_FAILED(
      PDFE_SetPasswords(document, security.use, security.user_password, security.owner_password));
  return security.use ? PDFE_SetEncryption(document, security.key_length, security.permissions)
                      : kOk;
}

// A page without a media box is read as one of the size that readers take for it, Letter, and
// kWarnAppNoMediaBox says so.
ErrCode ReadPageRecord(CPdfEditDocument* document, uint32_t page, PageRecord* record) {
  EditRect box;
  const ErrCode boxed = PDFE_GetPageBox(document, page, EditPageBox::kMedia, &box);
  if (boxed == kErrEditValueMissing) {
    box = {0, kLetterHeight, kLetterWidth, 0};
  } else {
    RETURN_IF_FAILED(boxed);
  }
  record->media_box = {box.left, box.top, box.right, box.bottom};
  const ErrCode cropped = PDFE_GetPageBox(document, page, EditPageBox::kCrop, &box);
  if (cropped != kErrEditValueMissing) RETURN_IF_FAILED(cropped);
  record->crop_box = {box.left, box.top, box.right, box.bottom};
  RETURN_IF_FAILED(PDFE_GetPageRotation(document, page, &record->rotation));
  return boxed == kErrEditValueMissing ? kWarnAppNoMediaBox : kOk;
}

ErrCode WritePageRecord(CPdfEditDocument* document, uint32_t page, const PageRecord& record) {
  PageRecord current;
  RETURN_IF_FAILED(ReadPageRecord(document, page, &current));
  if (record.rotation != current.rotation)
    RETURN_IF_FAILED(PDFE_SetPageRotation(document, page, record.rotation));
  if (record.media_box == current.media_box && record.crop_box == current.crop_box) return kOk;
  for (const auto& [kind, box] :
       {std::pair(EditPageBox::kMedia, record.media_box), {EditPageBox::kCrop, record.crop_box}}) {
    RETURN_IF_FAILED(
        PDFE_SetPageBox(document, page, kind, {box.left, box.top, box.right, box.bottom}));
  }
  return kOk;
}

bool HasNewThumbnail(const CPageNode& page) {
  const CThumbnailHolder* holder = page.CurrentThumbnail();
  return holder && !holder->from_document;
}

ErrCode WriteThumbnail(CPdfEditDocument* document, const CPageNode& page) {
  CThumbnailHolder* holder = page.CurrentThumbnail();
  ThumbnailFit fit = ThumbnailFit::kNone;
  if (!HasNewThumbnail(page)) return kOk;
  CImagePage* image = holder->GetPage(&fit);
  // One that no longer opens or decodes, as when it was written over since an earlier page took
  // it, is named: the page is not written without the thumbnail that it was given.
  if (!image) return holder->GetResult();
  // Written since it was loaded, the file would give the pages two versions, or one the rows of
  // both.
  if (!holder->FileHoldsAsRead()) {
    holder->ReleasePage();
    return kErrAppInputChanged;
  }
  const ErrCode code =
      PDFE_SetThumbnail(document, page.number, image, static_cast<ThumbnailSizing>(fit));
  holder->ReleasePage();
  return code;
}

// Neighbouring pages of one source, none of them twice: one merge call keeps their order and the
// links between them.
struct PageBatch {
  CDocumentItem* source;
  std::vector<PageRangeRecord> ranges;
};

std::vector<PageBatch> BatchPages(const std::vector<CPageNode*>& pages) {
  std::vector<PageBatch> batches;
  std::unordered_set<uint32_t> numbers;
  for (const CPageNode* page : pages) {
    if (batches.empty() || batches.back().source != page->GetDocumentOwner() ||
        numbers.contains(page->number)) {
      batches.push_back({page->GetDocumentOwner()});
      numbers = {};
    }
    numbers.insert(page->number);
    batches.back().ranges.push_back({page->number, page->number});
  }
  return batches;
}

// What needs a right in a file written again, for the refusal that names the right.
constexpr WStringView kSettingsJob =
    W("The document information and viewer settings to be written need this right.");
constexpr WStringView kTurningJob = W("Turning its pages and new thumbnails need this right.");
constexpr WStringView kBoxesJob = W("New page sizes and crops need this right.");

// What each right allows, in the words of the refusal and of the question for the owner password.
constexpr struct {
  uint32_t right;
  ErrCode refusal;
  WStringView reason;
} kRightTexts[] = {
    {kPdfRightProtect, kErrAppProtectionWithheld, W("removing or changing its protection")},
    {kPdfRightAssemble, kErrAppAssemblingWithheld, W("assembling its pages")},
    {kPdfRightCopy, kErrAppCopyingWithheld, W("copying its text and pictures")},
    {kPdfRightChange, kErrAppChangingWithheld, W("changing it")},
    {kPdfRightAnnotate, kErrAppAnnotatingWithheld, W("adding comments, links and fields to it")},
};

// Its protection does not follow a page that is laid over others: whatever its file withholds
// refuses it. Accessibility is copying for a reader of the screen.
constexpr std::pair<uint32_t, ErrCode> kOverlayRefusals[] = {
    {kPdfRightCopy | kPdfRightAccessibility, kErrAppOverlayCopyingWithheld},
    {kPdfRightAssemble, kErrAppOverlayAssemblingWithheld},
    {kPdfRightChange, kErrAppOverlayChangingWithheld},
    {kPdfRightAnnotate, kErrAppOverlayAnnotatingWithheld},
    {kPdfRightPrint | kPdfRightPrintFine, kErrAppOverlayPrintingWithheld},
    {kPdfRightFillForms, kErrAppOverlayFormsWithheld},
};

// A new signature field and its annotation: with revision 2 and above, the annotating right
// allows creating form fields only together with the changing right.
constexpr uint32_t kSigningRights = kPdfRightAnnotate | kPdfRightChange;

// Revision 2 knows no assembling of its own: it withholds it by withholding changing, which is
// the right named.
uint32_t NameWithheld(CPdfEditDocument* document, uint32_t withheld) {
  int revision = 0;
  if (!(withheld & kPdfRightAssemble) || PDFE_GetSecurityRevision(document, &revision) != kOk ||
      revision > 2) {
    return withheld;
  }
  return (withheld & ~kPdfRightAssemble) | kPdfRightChange;
}

// The signature is placed on the page as it is shown, from the lower left corner of what its
// crop box shows of its media box, and turned with it.
PdfwRect ShownArea(const PageRecord& record) {
  const auto normal = [](const PdfwRect& box) {
    const auto [left, right] = std::minmax(box.left, box.right);
    const auto [bottom, top] = std::minmax(box.bottom, box.top);
    return PdfwRect{left, top, right, bottom};
  };
  PdfwRect shown = normal(record.media_box);
  if (!record.crop_box.IsFlat()) {
    const PdfwRect crop = normal(record.crop_box);
    const PdfwRect cut = {std::max(shown.left, crop.left), std::min(shown.top, crop.top),
                          std::min(shown.right, crop.right), std::max(shown.bottom, crop.bottom)};
    if (cut.Width() > 0 && cut.Height() > 0) shown = cut;
  }
  double width = shown.Width(), height = shown.Height();
  if (record.rotation / kQuarterTurnDegrees % 2 != 0) std::swap(width, height);
  return {0, height, width, 0};
}

uint32_t ToPlacement(const WatermarkValues& watermark) {
  constexpr uint32_t kHorizontal[] = {kEditPlaceLeft, kEditPlaceCenter, kEditPlaceRight, 0};
  constexpr uint32_t kVertical[] = {kEditPlaceTop, kEditPlaceMiddle, kEditPlaceBottom, 0};
  uint32_t placement = kHorizontal[static_cast<size_t>(watermark.horizontal_align) % 4] |
                       kVertical[static_cast<size_t>(watermark.vertical_align) % 4];
  if (watermark.fit_to_page) placement = kEditPlaceFitWidth | kEditPlaceFitHeight;
  if (watermark.foreground) placement |= kEditPlaceOnTop;
  if (watermark.page_part.keep_aspect) placement |= kEditPlaceKeepProportions;
  return placement;
}

}  // namespace

bool Tool_LetsGoOfSource(const CDocumentItem& source, const CStageListener& listener) {
  return !listener.IsInteractive() || !source.HasFlag(kItemShownOpen);
}

bool Tool_AreOneFile(std::span<CDocumentItem* const> sources) {
  return std::ranges::all_of(sources, [&](const CDocumentItem* source) {
    return Path_SameFile(source->path.Path(), sources.front()->path.Path());
  });
}

CPdfDocumentOps::CPdfDocumentOps(CDocumentItem& item, CStageListener& listener)
    : CDocumentOps(item, listener) {
  PDFE_SetProgressCallback(Document(), Tool_EngineProgress(listener_));
}

CPdfDocumentOps::~CPdfDocumentOps() { PDFE_SetProgressCallback(Document(), {}); }

ErrCode CPdfDocumentOps::CreateEngineDocument() {
  PdfEditDocumentPtr document;
  RETURN_IF_FAILED(PDFE_CreateDocument(&document));
  Release();
  item_.edit_document = std::move(document);
  return PDFE_SetProgressCallback(Document(), Tool_EngineProgress(listener_));
}

ErrCode CPdfDocumentOps::OpenDocument() {
  std::shared_ptr<CPdfEditDocument> kept = std::move(item_.let_go_document);
  const bool taken_up = kept && Err_Succeeded(PDFE_TakeUpFile(kept.get()));
  ErrCode code = kOk;
  if (taken_up) {
    Release();
    item_.edit_document = std::move(kept);
    RETURN_IF_FAILED(PDFE_SetProgressCallback(Document(), Tool_EngineProgress(listener_)));
  } else {
    kept.reset();
    RETURN_IF_FAILED(CreateEngineDocument());
    code = PDFE_OpenFile(Document(), item_.path.Path());
  }
  // What was read of the file, its pages, bookmarks, pictures and settings, holds only for the
  // file as it was read: one written over, cut or removed since is refused, where its objects
  // would have gone in with what was read of the other. It is told while the engine holds the
  // file, which no one can write meanwhile; one of the same size and times as the one read, by
  // the source gate, which compared what the opening read again with the first reading. A file
  // taken up was opened again by its name just now and found to be the one first opened, whose
  // state the gate holds: the disk is not asked a second time.
  if (item_.HasFlag(kItemOpen) && !(taken_up ? item_.path.HoldsAsReadTakenUp(item_.content_read)
                                             : item_.path.HoldsAsRead(item_.content_read))) {
    Release();
    return item_.path.OwnFileExists() ? kErrAppInputChanged : kErrFileNotFound;
  }
  // Its password was given, where it took one, when it was read.
  if (taken_up) return kOk;
  if (code == kErrEditPasswordRequired) code = EnterPassword();
  // Where the file no longer takes it, the job asks again.
  if (Err_Succeeded(code) && !item_.owner_password.empty() &&
      Err_Succeeded(Tool_SetDocumentPassword(Document(), item_.owner_password))) {
    code = PDFE_FinishOpen(Document());
  }
  if (Err_Failed(code)) Release();
  return code;
}

void CPdfDocumentOps::DigestContent() { item_.content_read = Tool_DigestFile(item_.path.Path()); }

ErrCode CPdfDocumentOps::Reopen() {
  if (Document()) return kOk;
  RETURN_IF_FAILED(OpenDocument());
  if (!(item_.parts_read & kPartBookmarks)) return kOk;
  const ErrCode code = Tool_FindOutlineItems(Document(), Tool_GetBookmarkList(item_));
  if (Err_Failed(code)) Release();
  return code;
}

ErrCode CPdfDocumentOps::GrantRights(uint32_t rights) {
  uint32_t granted = 0;
  RETURN_IF_FAILED(PDFE_GetRights(Document(), &granted));
  const uint32_t withheld = NameWithheld(Document(), rights & ~granted);
  if (!withheld) return kOk;
  const auto found = std::ranges::find_if(
      kRightTexts, [&](const auto& entry) { return (withheld & entry.right) != 0; });
  const auto& texts = found == std::end(kRightTexts) ? kRightTexts[0] : *found;
  return EnterOwnerPassword(texts.refusal, texts.reason);
}

ErrCode CPdfDocumentOps::GrantMerging() {
  return WithholdsRights() ? EnterOwnerPassword(kErrAppMergingWithheld,
                                                W("merging its pages with those of other files"))
                           : kOk;
}

ErrCode CPdfDocumentOps::GrantSigning() { return GrantRights(kSigningRights); }

bool CPdfDocumentOps::WithholdsRights() const {
  uint32_t granted = kPdfRightsAll;
  return Document() && Err_Succeeded(PDFE_GetRights(Document(), &granted)) &&
         (granted & kPdfRightsGrantable) != kPdfRightsGrantable;
}

ErrCode CPdfDocumentOps::EnterOwnerPassword(ErrCode refusal, WStringView reason) {
  item_.SetFlags(kItemAwaitsPassword);
  WString password;
  bool refused = false;
  do {
    if (!listener_.AskOwnerPassword(item_.path.Path(), reason, refused, &password)) return refusal;
    refused = true;
  } while (Err_Failed(Tool_SetDocumentPassword(Document(), password)));
  item_.ClearFlags(kItemAwaitsPassword);
  item_.owner_password = password;
  return PDFE_FinishOpen(Document());
}

bool CPdfDocumentOps::ChangesSecurity() const {
  return !item_.options_as_read || item_.options.security != item_.options_as_read->security;
}

ErrCode CPdfDocumentOps::EnterPassword() {
  item_.SetFlags(kItemAwaitsPassword);
  WString password = item_.options.security.open_password;
  // The empty password was tried on opening; a known one that fails is refused as a typed one.
  bool refused = !password.empty();
  while (Err_Failed(Tool_SetDocumentPassword(Document(), password))) {
    if (!listener_.AskPassword(item_.path.Path(), refused, &password))
      return kErrEditPasswordRequired;
    refused = true;
  }
  item_.options.security.open_password = password;
  item_.ClearFlags(kItemAwaitsPassword);
  return PDFE_FinishOpen(Document());
}

void CPdfDocumentOps::Release() {
  Tool_ForgetOutlineItems(Tool_GetBookmarkList(item_));
  item_.edit_document.reset();
  item_.let_go_document.reset();
  item_.ClearFlags(kItemEdited);
}

void CPdfDocumentOps::LetGoOfFile(size_t* room) {
  std::shared_ptr<CPdfEditDocument> document = item_.edit_document;
  size_t objects = 0;
  const bool kept = document && !item_.HasFlag(kItemEdited) &&
                    Err_Succeeded(PDFE_GetObjectCount(document.get(), &objects)) &&
                    objects <= *room &&
                    Err_Succeeded(PDFE_SetProgressCallback(document.get(), {})) &&
                    Err_Succeeded(PDFE_LetGoOfFile(document.get()));
  Release();
  if (!kept) return;
  *room -= objects;
  item_.let_go_document = std::move(document);
}

size_t CPdfDocumentOps::KeptObjects() const {
  size_t objects = 0;
  if (item_.let_go_document) PDFE_GetObjectCount(item_.let_go_document.get(), &objects);
  return objects;
}

ErrCode CPdfDocumentOps::ReadSettings() {
  CDocumentOptions& options = item_.options;
  options.general = {};
  RETURN_IF_FAILED(ReadGeneral(Document(), &options.general));
  int key_length = 0;
  uint32_t permissions = 0;
  const ErrCode secured = PDFE_GetSecurity(Document(), &key_length, &permissions);
  RETURN_IF_FAILED(secured);
  options.security.Set(secured == kOk, options.security.open_password, {}, key_length, permissions);
  // The password that opened the source is needed to open what is written of it.
  if (options.security.use && !options.security.open_password.empty())
    options.security.options |= kSecurityUserPassword;
  options.info = {.present = true};
  for (const auto& [key, text] : kInfoEntries)
    RETURN_IF_FAILED(PDFE_GetInfo(Document(), key, &(options.info.*text)));
  RETURN_IF_FAILED(PDFE_GetOtherInfo(Document(), &options.info.others));
  for (const auto& [key, text] : kDateEntries)
    RETURN_IF_FAILED(PDFE_GetInfo(Document(), key, &(options.info.*text)));
  item_.options_as_read = std::make_shared<const CDocumentOptions>(options);
  // Named when what is made of the source is written, as no signature outlives a save; a form that
  // cannot be read names none.
  item_.signed_fields.clear();
  if (Err_Failed(PDFE_ListSignedFields(Document(), &item_.signed_fields)))
    item_.signed_fields.clear();
  return kOk;
}

ErrCode CPdfDocumentOps::RightsToWrite(bool with_pages, uint32_t* rights, RightJobs* jobs) const {
  *rights = 0;
  *jobs = {};
  GeneralOptions current;
  RETURN_IF_FAILED(ReadGeneral(Document(), &current));
  bool info_differs = false;
  RETURN_IF_FAILED(InfoDiffers(Document(), item_.options.info, &info_differs));
  if (info_differs || ViewerSettingsDiffer(item_.options.general, current)) {
    *rights |= kPdfRightChange;
    jobs->changing = kSettingsJob;
  }
  if (!with_pages) return kOk;
  for (const CPageNode* page : Tool_GetPageList(item_).All<CPageNode>()) {
    PageRecord record;
    RETURN_IF_FAILED(ReadPageRecord(Document(), page->number, &record));
    if (page->record.rotation != record.rotation || HasNewThumbnail(*page)) {
      *rights |= kPdfRightAssemble;
      jobs->assembling = kTurningJob;
    }
    if (page->record.media_box != record.media_box || page->record.crop_box != record.crop_box) {
      *rights |= kPdfRightChange;
      if (jobs->changing.empty()) jobs->changing = kBoxesJob;
    }
  }
  return kOk;
}

ErrCode CPdfDocumentOps::WriteSettings() {
  const CDocumentOptions& options = item_.options;
  RETURN_IF_FAILED(WriteGeneral(Document(), options.general));
  RETURN_IF_FAILED(WriteInfo(Document(), options.info));
  if (!ChangesSecurity()) return options.security.use ? KeepVersionOf(Document()) : kOk;
  // The engine cannot be told to keep the source's security again.
  item_.SetFlags(kItemEdited);
  return WriteSecurity(Document(), options.security);
}

ErrCode CPdfDocumentOps::ReadStructure() {
  uint32_t count = 0;
  RETURN_IF_FAILED(PDFE_GetPageCount(Document(), &count));
  if (count == 0) return kErrEditNoPages;
  RETURN_IF_FAILED(WarnOfUnreadParts());
  CPageList& pages = Tool_GetPageList(item_);
  pages.DeleteAll();
  CStageProgress progress(listener_, StageBar::kStep, count);
  for (uint32_t number = 0; number < count; ++number) {
    CPageNode* page = pages.AddNew<CPageNode>();
    page->number = number;
    const ErrCode read = ReadPageRecord(Document(), number, &page->record);
    RETURN_IF_FAILED(read);
    if (read == kWarnAppNoMediaBox)
      listener_.ReportWarning(read, App_PageSubject(item_.path.Path(), number), {});
    if (!progress.Step()) return kErrAppCancelled;
  }
  return kOk;
}

ErrCode CPdfDocumentOps::WarnOfUnreadParts() {
  std::vector<uint32_t> unread, lacking;
  RETURN_IF_FAILED(PDFE_GetUnreadParts(Document(), &unread, &lacking));
  for (const uint32_t page : unread)
    listener_.ReportWarning(kWarnAppPageUnread, App_PageSubject(item_.path.Path(), page), {});
  for (const uint32_t page : lacking)
    listener_.ReportWarning(kWarnAppContentMissing, App_PageSubject(item_.path.Path(), page), {});
  return kOk;
}

ErrCode CPdfDocumentOps::SaveStructure() {
  const std::vector<CPageNode*> pages = Tool_GetPageList(item_).All<CPageNode>();
  CStageProgress progress(listener_, StageBar::kStep, std::ssize(pages));
  for (const CPageNode* page : pages) {
    RETURN_IF_FAILED(WritePageRecord(Document(), page->number, page->record));
    if (const ErrCode code = WriteThumbnail(Document(), *page); Err_Failed(code)) {
      if (code == kErrAppInputChanged) item_.failed_file = page->CurrentThumbnail()->GetPath();
      return code;
    }
    if (!progress.Step()) return kErrAppCancelled;
  }
  return kOk;
}

ErrCode CPdfDocumentOps::ReadBookmarks() {
  return Tool_ReadBookmarkTree(Document(), Tool_GetBookmarkList(item_), &Tool_GetPageList(item_));
}

ErrCode CPdfDocumentOps::SaveBookmarks() {
  return Tool_WriteBookmarkTree(Document(), Tool_GetBookmarkList(item_));
}

ErrCode CPdfDocumentOps::Optimize() {
  const OptimizationOptions& options = item_.options.optimization;
  const struct {
    bool is_wanted;
    WStringView status;
    ErrCode (*run)(CPdfEditDocument*);
  } steps[] = {
      {options.fonts, W("Optimizing Document Fonts..."), PDFE_OptimizeFonts},
      {options.named_destinations, W("Removing Unused Named Objects..."),
       PDFE_OptimizeDestinations},
      {options.streams, W("Optimizing Document Streams..."), PDFE_OptimizeStreams},
  };
  for (const auto& step : steps) {
    if (!step.is_wanted && !options.full) continue;
    listener_.SetText(StageBar::kStep, step.status);
    if (Err_IsCancelled(step.run(Document()))) return kErrAppCancelled;
  }
  return kOk;
}

ErrCode CPdfDocumentOps::Create(const SourceDone& done, const SourceTest& given_up) {
  RETURN_IF_FAILED(CreateEngineDocument());
  RETURN_IF_FAILED(BuildPages(done, given_up));
  CDocumentItem* kept = nullptr;
  RETURN_IF_FAILED(FindKeptSource(&kept));
  if (!kept) return WriteSettings();
  RETURN_IF_FAILED(WriteSettingsOf(*kept));
  CPdfEditDocument* source = kept->edit_document.get();
  RETURN_IF_FAILED(PDFE_CarrySecurity(Document(), source));
  return KeepVersionOf(source);
}

// Pages of a source that withholds rights keep its protection: the new file is protected as that
// source is. Where that cannot be, because the pages come from several sources or the settings
// protect the file otherwise, the owner password was needed before the pages were taken.
ErrCode CPdfDocumentOps::FindKeptSource(CDocumentItem** kept) {
  std::vector<CDocumentItem*> sources;
  for (const PageBatch& batch : BatchPages(Tool_GetPageList(item_).All<CPageNode>())) {
    if (std::ranges::find(sources, batch.source) == sources.end()) sources.push_back(batch.source);
  }
  const auto restricted = std::ranges::find_if(sources, [&](CDocumentItem* source) {
    return CPdfDocumentOps(*source, listener_).WithholdsRights();
  });
  if (restricted == sources.end()) return kOk;
  if (!Tool_AreOneFile(sources) || item_.options.security.use) {
    item_.failed_file = (*restricted)->path.Path();
    return item_.options.security.use ? kErrAppProtectionWithheld : kErrAppMergingWithheld;
  }
  *kept = *restricted;
  return kOk;
}

// A file of its pages that keeps its protection is its owner's still: information and viewer
// settings that the file is given, other than the source's own, change it. Those that it is not
// given are left out, as any file of pages leaves them out; the programs that made and wrote it
// are named in any new file.
ErrCode CPdfDocumentOps::WriteSettingsOf(CDocumentItem& source) {
  struct Written {
    GeneralOptions general;
    std::vector<WString> info;
  };
  const auto read = [](CPdfEditDocument* document, Written* written) {
    RETURN_IF_FAILED(ReadGeneral(document, &written->general));
    for (const auto& [key, text] : kInfoEntries) {
      if (key == EditInfoKey::kProducer || key == EditInfoKey::kCreator) continue;
      RETURN_IF_FAILED(PDFE_GetInfo(document, key, &written->info.emplace_back()));
    }
    return kOk;
  };
  Written bare, own, given;
  RETURN_IF_FAILED(read(Document(), &bare));
  RETURN_IF_FAILED(read(source.edit_document.get(), &own));
  RETURN_IF_FAILED(WriteSettings());
  RETURN_IF_FAILED(read(Document(), &given));
  const auto changes = [&](auto field) {
    return given.general.*field != bare.general.*field &&
           given.general.*field != own.general.*field;
  };
  bool changed = changes(&GeneralOptions::viewer_flags) || changes(&GeneralOptions::page_mode) ||
                 changes(&GeneralOptions::page_layout);
  for (size_t index = 0; index < given.info.size(); ++index)
    changed |= given.info[index] != bare.info[index] && given.info[index] != own.info[index];
  if (!changed) return kOk;
  const ErrCode code = CPdfDocumentOps(source, listener_).GrantRights(kPdfRightChange);
  if (Err_Failed(code)) {
    item_.failed_file = source.path.Path();
    item_.failed_job = Lang_Translate(kSettingsJob);
  }
  return code;
}

// A kept protection needs its source's version, such as 1.6 for AES: a file that keeps it, be it
// the source written again or a file of its pages, is written in that version at least.
ErrCode CPdfDocumentOps::KeepVersionOf(CPdfEditDocument* source) {
  int declared = 0;
  RETURN_IF_FAILED(PDFE_GetVersion(source, &declared));
  // A source may declare less than its protection needs, as AES under a header of 1.4: then the
  // protection is what raises the version, and the source's header is no reason.
  int least = 0;
  if (PDFE_GetSecurityVersion(source, &least) != kOk) least = 0;
  const int needed = std::max(declared, least);
  const int version = item_.options.general.version;
  if (version >= needed) return kOk;
  if (least > declared) {
    const WStringView protection = least >= kPdfwVersion16   ? W("AES protection")
                                   : least >= kPdfwVersion15 ? W("Protection with crypt filters")
                                                             : W("128-bit protection");
    listener_.ReportWarning(kWarnAppVersionRaised, kKeyDocumentGeneralVersion,
                            Str_Format(Lang_Translate(W("%s needs PDF %d.%d.")),
                                       Lang_Translate(protection), needed / 16, needed % 16));
  } else {
    listener_.ReportWarning(kWarnAppVersionOfSource, kKeyDocumentGeneralVersion,
                            Str_Format(W("PDF %d.%d."), needed / 16, needed % 16));
  }
  return PDFE_SetVersion(Document(), needed);
}

ErrCode CPdfDocumentOps::BuildPages(const SourceDone& done, const SourceTest& given_up) {
  const std::vector<PageBatch> batches = BatchPages(Tool_GetPageList(item_).All<CPageNode>());
  if (batches.empty()) return kErrEditNoPages;
  // A source stays open from its first batch to its last, so that the pages of all its batches
  // share what they use of it.
  std::unordered_map<const CDocumentItem*, size_t> last_batches;
  for (size_t index = 0; index < batches.size(); ++index)
    last_batches[batches[index].source] = index;
  for (size_t index = 0; index < batches.size(); ++index) {
    const PageBatch& batch = batches[index];
    if (!batch.source) return kErrAppNotReady;
    CPdfDocumentOps source(*batch.source, listener_);
    ErrCode code = source.Reopen();
    const bool gives_up = done && given_up && last_batches[batch.source] == index &&
                          !batch.source->HasFlag(kItemEdited) && given_up(*batch.source);
    if (Err_Succeeded(code))
      code = PDFE_MergeDocument(batch.source->edit_document.get(), Document(), batch.ranges,
                                gives_up ? EditMergeSource::kGivenUp : EditMergeSource::kKept);
    if (Err_Failed(code)) {
      item_.failed_file = batch.source->path.Path();
      // Part of what was read of it may be in the file by now.
      if (gives_up) source.Release();
      return code;
    }
    if (done && last_batches[batch.source] == index) RETURN_IF_FAILED(done(*batch.source));
  }
  return kOk;
}

ErrCode CPdfDocumentOps::AddWatermark(CWatermarkItem& watermark) {
  item_.SetFlags(kItemEdited);
  if (watermark.type == WatermarkType::kPage) return AddPageWatermark(watermark);
  uint32_t count = 0;
  RETURN_IF_FAILED(PDFE_GetPageCount(Document(), &count));
  WatermarkRecord record;
  if (!watermark.ToEngine(count, &record)) return kOk;
  std::u32string unshown;
  const ErrCode code = PDFE_AddWatermark(Document(), record, &unshown);
  NoteUnshown(unshown);
  return code;
}

ErrCode CPdfDocumentOps::AddPageWatermark(const CWatermarkItem& watermark) {
  uint32_t count = 0;
  RETURN_IF_FAILED(PDFE_GetPageCount(Document(), &count));
  const ErrCode code = OverlayPage(watermark, count);
  if (Err_Failed(code) && !Err_IsCancelled(code)) item_.failed_file = watermark.page_part.file_name;
  return code;
}

// Whatever fails here is the fault of the watermark's file.
ErrCode CPdfDocumentOps::OverlayPage(const CWatermarkItem& watermark, uint32_t count) {
  PdfEditDocumentPtr source;
  uint32_t source_count = 0;
  RETURN_IF_FAILED(PDFE_CreateDocument(&source));
  RETURN_IF_FAILED(PDFE_OpenFile(source.get(), watermark.page_part.file_name));
  // Its page goes into other documents, which its protection does not follow.
  uint32_t rights = 0;
  RETURN_IF_FAILED(PDFE_GetRights(source.get(), &rights));
  const uint32_t withheld = NameWithheld(source.get(), kPdfRightsAll & ~rights);
  for (const auto& [needed, refusal] : kOverlayRefusals) {
    if (withheld & needed) return refusal;
  }
  RETURN_IF_FAILED(PDFE_GetPageCount(source.get(), &source_count));
  // Another page than the one asked for would pass unnoticed.
  if (watermark.page_part.number > 0 &&
      static_cast<uint32_t>(watermark.page_part.number) > source_count)
    return kErrAppWatermarkPageMissing;
  const uint32_t source_page = std::max(watermark.page_part.number, 1) - 1;
  std::vector<PageOverlayRecord> records;
  for (const uint32_t page : watermark.pages.ListPages(count))
    records.push_back({page, source_page, ToPlacement(watermark) | kEditPlaceContentOnly});
  if (records.empty()) return kOk;
  const ErrCode code = PDFE_ImportPages(Document(), source.get(), records);
  return code == kWarnEditAnnotationsLeftOut ? kWarnAppWatermarkAnnotationsLeftOut : code;
}

ErrCode CPdfDocumentOps::Sign(const CSignatureSettings& signature) {
  uint32_t count = 0;
  RETURN_IF_FAILED(PDFE_GetPageCount(Document(), &count));
  if (count > 0) {
    const uint32_t page = GetSignaturePage(signature, count);
    PageRecord record;
    RETURN_IF_FAILED(ReadPageRecord(Document(), page, &record));
    RETURN_IF_FAILED(CheckSignaturePlace(signature, ShownArea(record)));
  }
  item_.SetFlags(kItemEdited);
  return PDFE_SignWithStoreCertificate(Document(), signature.certificate,
                                       GetSignaturePage(signature, count),
                                       ToSignatureInfo(signature));
}

ErrCode CPdfDocumentOps::StampPages(WStringView path) {
  PdfEditDocumentPtr stamps;
  RETURN_IF_FAILED(PDFE_CreateDocument(&stamps));
  RETURN_IF_FAILED(PDFE_OpenFile(stamps.get(), path));
  std::vector<PageOverlayRecord> records;
  uint32_t index = 0;
  for (const CPageNode* page : Tool_GetPageList(item_).All<CPageNode>()) {
    if (page->GetChildCount() > 0)
      records.push_back({index, index, kEditPlaceOnTop | kEditPlaceLeft | kEditPlaceTop});
    ++index;
  }
  item_.SetFlags(kItemEdited);
  return records.empty() ? kOk : PDFE_ImportPages(Document(), stamps.get(), records);
}

ErrCode CPdfDocumentOps::Save(const WString& path, FileDisposition disposition) {
  return PDFE_SaveAs(Document(), path, disposition);
}
