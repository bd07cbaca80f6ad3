#include "tools-app/tools/pipeline/target_saver.h"

#include <algorithm>
#include <unordered_set>

#include "base/filters/damage.h"
#include "base/io/file_system.h"
#include "base/io/replacing_file.h"
#include "base/io/source_file.h"
#include "base/scope_exit.h"
#include "base/text/format.h"
#include "base/text/path.h"
#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "imaging/codecs/iqv_image.h"
#include "lang/lang_manager.h"
#include "pdf/edit/pdfe_overlay.h"
#include "tools-app/model/items/page_node.h"
#include "tools-app/model/items/text_source.h"
#include "tools-app/model/records/certificates.h"
#include "tools-app/model/records/watermark_list.h"
#include "tools-app/model/text/name_macros.h"
#include "tools-app/settings/app_errors.h"
#include "tools-app/settings/app_util.h"
#include "tools-app/settings/failure_report.h"
#include "tools-app/settings/keys.h"
#include "tools-app/settings/schema.h"
#include "tools-app/settings/setting_rule.h"
#include "tools-app/tools/pipeline/new_document_ops.h"
#include "tools-app/tools/pipeline/output_namer.h"
#include "tools-app/tools/pipeline/page_numbering.h"
#include "tools-app/tools/pipeline/pdf_document_ops.h"
#include "tools-app/tools/pipeline/version_rule.h"

namespace {

// What needs the right that a source withholds, where its refusal does not say.
constexpr WStringView kPageNumbersJob = W("The page numbers need this right.");
constexpr WStringView kWatermarkJob = W("The watermark needs this right.");
constexpr WStringView kSignatureJob =
    W("The signature needs this right, as it adds a form field and its annotation.");

constexpr WStringView kVersionQuestion =
    W("The specified PDF-version is too low for some new PDF documents.\nDo you want to correct "
      "the versions automatically (recommended)?");
// What OK does when a run cannot sign.
constexpr WStringView kWriteUnsigned =
    W("OK writes this file, and the later ones of this run, without a signature. Cancel stops.");

constexpr WStringView kSignatureField = W("Signature field: %s");
constexpr WStringView kSignatureFields = W("Signature fields: %s");

// What the PDF engines do not answer for comes of reading a watermark's picture file.
bool IsPictureFault(ErrCode code) {
  const ErrFacilityId facility = Err_Facility(code);
  return !Err_IsCancelled(code) && facility != ErrFacilityId::kParser &&
         facility != ErrFacilityId::kEditor && facility != ErrFacilityId::kWriter;
}

// Longer documents are not held in memory.
constexpr size_t kMostQueuedPages = 4;

ErrCode MoveSourceFile(CDocumentItem& source, const WString& to) {
  const bool held = source.path.HoldsAsRead();
  RETURN_IF_FAILED(source.edit_document ? PDFE_MoveFile(source.edit_document.get(), to)
                                        : File_Move(source.path.Path(), to));
  source.path.FollowMove(to, held);
  return kOk;
}

// The source lives on in a temporary file: later targets, and a repeated save, still read it. It
// leaves its place only once its successor is complete.
ErrCode SaveOverSource(CDocumentOps& ops, CDocumentItem& source) {
  const WString path = source.path.Path();
  if (File_GetKind(path) == PathKind::kReadOnlyFile) return kErrAccessDenied;
  WString written, aside;
  // Both names tell the process, so that whatever a run killed meanwhile leaves, the old source
  // that it still reads included, the next run into the folder removes.
  RETURN_IF_FAILED(CReplacingFile::MakeOwnName(Path_Folder(path), &written));
  const CTemporaryFile remove_written(written);
  RETURN_IF_FAILED(ops.Save(written, FileDisposition::kCreateNew));
  RETURN_IF_FAILED(CReplacingFile::MakeOwnName(Path_Folder(path), &aside));
  // Until the new file has the source's name, the old source waits under a name that no sweep
  // removes, so that a run killed between the two moves leaves the document itself behind.
  const WString waiting = Str_Format(W("%s.pdf"), WStringView(aside).substr(0, aside.size() - 4));
  RETURN_IF_FAILED(MoveSourceFile(source, waiting));
  if (const ErrCode code = File_Move(written, path); Err_Failed(code)) {
    MoveSourceFile(source, path);
    return code;
  }
  // Should this move fail, the old source stays under its waiting name, which is no loss.
  MoveSourceFile(source, aside);
  source.path.MarkWrittenOver(path);
  source.SetFlags(kItemTemporary);
  return kOk;
}

class CTargetSaver {
 public:
  CTargetSaver(CWizardTool& tool, CStageListener& listener, const TargetBuilder& build)
      : tool_(tool),
        listener_(listener),
        build_(build),
        namer_(tool, listener, W("pdf"), tool.Targets().size()),
        version_rule_(listener) {}

  bool Run();

 private:
  void ReadOptions();
  void RaiseVersionForSettings(CDocumentOptions* options, bool keeps_protection);
  // Only the writer knows which of its pictures it codes as JBIG2.
  ErrCode RaiseVersionForPictures(CDocumentItem& target);
  // A page number's or a watermark's text whose "<...>" names no macro of it.
  void WarnUnknownMacros();
  // A page number's or a text watermark's font that is not installed.
  void WarnMissingFonts();
  // Fails the run with each text watermark of the list whose font has a size, scale or outline
  // weight that the watermark's keys refuse.
  bool CheckWatermarkFonts();
  bool FindCertificate();
  // What a run names when it finds no certificate: why, and the file or the key to change.
  std::pair<ErrCode, WString> CertificateFailure(ErrCode code) const;
  // The failed file that a key of the options names, after that key.
  WString NameFailedFile(const WString& file) const;
  bool CheckSignaturePicture();
  // False stops the run.
  bool SaveTarget(CDocumentItem& target, bool is_source);
  ErrCode GrantRights(CDocumentItem& target, bool is_source);
  std::vector<CDocumentItem*> SourcesOf(CDocumentItem& target, bool is_source) const;
  ErrCode Build(CDocumentItem& target, std::optional<CTemporaryFile>* draft);
  void WarnOfUnnumberedPages(CDocumentItem& target);
  static WString DescribePages(CDocumentItem& target);
  ErrCode StampPageNumbers(CDocumentItem& target);
  ErrCode ReopenForEditing(CDocumentItem& target, std::optional<CTemporaryFile>* draft);
  ErrCode MarkAndSign(CDocumentOps& ops, CDocumentItem& target, WStringView name_source);
  ErrCode Sign(CDocumentOps& ops, WStringView name_source);
  ErrCode Write(CDocumentOps& ops, const WString& path, FileDisposition disposition);
  // Names each signature of the target's sources, once a run.
  void WarnOfSignatures(CDocumentItem& target, bool is_source);
  void WarnOfCutPages(CDocumentItem& target);
  void WarnOfPages(CDocumentItem& target, ErrCode code, const std::vector<uint32_t>& numbers);
  bool HasPageWatermark() const;
  static bool HasNoFile(const CWatermarkItem& watermark);
  bool HasWatermark() const;
  // A picture watermark whose alpha lies between clear and opaque keeps it as a soft mask.
  bool HasTranslucentPicture() const;
  // The files of the watermarks and of the signature's picture, which each document reads again.
  std::vector<const WString*> MarkFiles() const;
  // The first of them that the run read and that was written since, or null.
  const WString* ChangedMarkFile() const;
  bool MarkFileChanged(CDocumentItem& target) const;

  CWizardTool& tool_;
  CStageListener& listener_;
  const TargetBuilder& build_;
  COutputNamer namer_;
  CDocumentOptions options_;
  CNumberingSettings numbering_;
  CWatermarkList watermarks_;
  CSignatureSettings signature_;
  CCertHandle certificate_;
  std::unordered_set<WString> signed_sources_named_;  // upper case
  // The tool's sources, which a run does not change.
  std::unordered_set<const CDocumentItem*> sources_;
  bool has_translucent_picture_ = false;
  CVersionRule version_rule_;
  // The page watermarks whose annotations were named as left out.
  std::unordered_set<const CWatermarkItem*> pages_named_;
};

bool CTargetSaver::Run() {
  CDocumentList& targets = tool_.Targets();
  for (const CDocumentItem* source : tool_.Sources().All<CDocumentItem>()) sources_.insert(source);
  ReadOptions();
  if (!CheckWatermarkFonts() || !namer_.PrepareFolder() || !FindCertificate() ||
      !CheckSignaturePicture())
    return false;
  CStageProgress progress(listener_, StageBar::kOverall, std::ssize(targets),
                          targets.size() == 1 ? W("Saving Document...") : W("Saving Documents..."));
  bool goes_on = true;
  for (size_t index = 0; goes_on && index < targets.size(); ++index) {
    bool is_source = false;
    CDocumentItem* target = targets.GetResolved(index, &is_source)->As<CDocumentItem>();
    goes_on = SaveTarget(*target, is_source) && progress.Step();
  }
  return namer_.Flush() && goes_on;
}

void CTargetSaver::ReadOptions() {
  const CSettingsTree& settings = tool_.Settings();
  options_.ReadAll(settings);
  numbering_.Load(settings, true);
  signature_.Load(settings, true);
  if (settings.GetBool(kKeyDocumentWatermarksEnable)) watermarks_.Load(settings);
  CWatermarkList::ExpandTexts(watermarks_);
  has_translucent_picture_ = HasTranslucentPicture();
  WarnUnknownMacros();
  WarnMissingFonts();
  // The window's lists set one level at a time; an options file may write several keys.
  if (!listener_.IsInteractive()) {
    for (const auto& [denied, granting] : Tool_OverriddenRights(settings, options_.security))
      tool_.Warn(listener_, kWarnAppRightOverridden, denied, Str_Format(W("%s=Yes."), granting));
  }

  bool is_source = false;
  tool_.Targets().GetResolved(0, &is_source);
  if (is_source) return;  // it keeps its own version
  int32_t needed = 0;
  for (const CDocumentItem* source : tool_.Sources().All<CDocumentItem>()) {
    if (source->options_as_read)
      needed = std::max(needed, source->options_as_read->general.version);
  }
  if (needed <= options_.general.version) return;
  if (listener_.IsInteractive() ? listener_.AskYesNo(kVersionQuestion)
                                : !settings.GetEntry(kKeyDocumentGeneralVersion).IsAssigned()) {
    options_.general.version = needed;
  }
}

void CTargetSaver::RaiseVersionForSettings(CDocumentOptions* options, bool keeps_protection) {
  GeneralOptions* general = &options->general;
  const CSecuritySettings& security = options->security;
  if (!keeps_protection && security.use && security.key_length >= kStrongKeyLength)
    version_rule_.Raise(general, kPdfwVersion14, W("128-bit protection"));
  // Transparency came with 1.4. A page watermark is laid on as it is.
  const bool is_translucent =
      std::ranges::any_of(watermarks_.All<CWatermarkItem>(), [](const CWatermarkItem* item) {
        return item->enabled && item->type != WatermarkType::kPage && item->opacity < kFullOpacity;
      });
  if (is_translucent) version_rule_.Raise(general, kPdfwVersion14, W("The opacity of a watermark"));
  if (has_translucent_picture_)
    version_rule_.Raise(general, kPdfwVersion14, W("The soft mask of a watermark picture"));
  // The mode after full screen takes the two bits of the three modes.
  if ((general->viewer_flags & kPdfwThenUseOptionalContent) == kPdfwThenUseOptionalContent)
    version_rule_.Raise(general, kPdfwVersion15, W("The page mode FS_ShowOptionalContent"));
}

ErrCode CTargetSaver::RaiseVersionForPictures(CDocumentItem& target) {
  bool holds = false;
  CPdfWriterDocument* document = target.writer_document.get();
  if (!document) return kOk;
  RETURN_IF_FAILED(PDFW_HoldsJbig2Pictures(document, &holds));
  GeneralOptions& general = target.options.general;
  if (!holds || !version_rule_.Raise(&general, kPdfwVersion14, W("JBIG2 compression"))) return kOk;
  return PDFW_SetVersion(document, general.version, general.earlier_compatible);
}

void CTargetSaver::WarnUnknownMacros() {
  const auto warn = [&](WStringView text, uint32_t allowed, WStringView subject) {
    if (const WString details = Tool_DescribeUnknownMacros(text, allowed); !details.empty())
      tool_.Warn(listener_, kWarnAppUnknownMacro, subject, details);
  };
  if (numbering_.enable) {
    warn(numbering_.text, kMacrosForNumbering,
         numbering_.mode == SettingsScope::kPrivate ? kKeyDocumentPagesNumberingText
                                                    : kKeyApplicationGlobalsPagesNumberingText);
  }
  for (const CWatermarkItem* watermark : watermarks_.All<CWatermarkItem>()) {
    if (watermark->type != WatermarkType::kText) continue;
    warn(watermark->text_part.text, kMacrosForWatermarks,
         watermarks_.mode == WatermarkMode::kSingle
             ? WString(kKeyDocumentWatermarkText)
             : Str_Format(W("Watermark '%s'"), watermark->name));
  }
}

void CTargetSaver::WarnMissingFonts() {
  const auto warn = [&](WStringView face, WStringView subject) {
    if (const WString details = Tool_DescribeMissingFont(face); !details.empty())
      tool_.Warn(listener_, kWarnAppFontNotInstalled, subject, details);
  };
  if (numbering_.enable) {
    warn(numbering_.font.name, numbering_.mode == SettingsScope::kPrivate
                                   ? kKeyDocumentPagesNumberingFontName
                                   : kKeyApplicationGlobalsPagesNumberingFontName);
  }
  for (const CWatermarkItem* watermark : watermarks_.All<CWatermarkItem>()) {
    if (watermark->type != WatermarkType::kText) continue;
    warn(watermark->text_part.font.name, watermarks_.mode == WatermarkMode::kSingle
                                             ? WString(kKeyDocumentWatermarkFontName)
                                             : Str_Format(W("Watermark '%s'"), watermark->name));
  }
}

// The list of watermarks keeps each one's font in its own record, which the rule of the keys that
// the options file gives a watermark's font by holds as it holds the fields of the settings.
bool CTargetSaver::CheckWatermarkFonts() {
  const CSettingsTree& settings = tool_.Settings();
  bool taken = true;
  for (const CWatermarkItem* watermark : watermarks_.All<CWatermarkItem>()) {
    if (watermark->type != WatermarkType::kText || watermarks_.mode == WatermarkMode::kSingle)
      continue;
    const TextStyleValues& style = watermark->text_part.style;
    const std::tuple<WStringView, WStringView, double> values[] = {
        {kKeyDocumentWatermarkTextSize, W("Size"), style.size},
        {kKeyDocumentWatermarkTextScale, W("Scale"), style.scale},
        {kKeyDocumentWatermarkTextLineWidth, W("Weight"), style.line_width}};
    for (const auto& [key, field, number] : values) {
      const CSettingsEntry& entry = settings.GetEntry(key);
      if (entry.Kind() == SettingKind::kNull || Set_TakesNumber(entry.Row(), number)) continue;
      taken = false;
      tool_.Fail(listener_, kErrAppSettingRefused,
                 Str_Format(W("Watermark '%s', %s, %s"), watermark->name, Lang_Translate(W("Font")),
                            Lang_Translate(field)),
                 Set_DescribeBadValue(Set_NameAsKey(key), Set_DescribeTaken(entry.Row())));
    }
  }
  return taken;
}

bool CTargetSaver::FindCertificate() {
  if (!signature_.enable) return true;
  // A run asks for no certificate password: a wrong one is the certificate question's error, and
  // the signature setup is where the password is typed.
  const ErrCode code = Cert_FindSigningCert(&signature_, &certificate_);
  if (Err_Succeeded(code)) {
    const WString subject =
        App_KeyedFileSubject(kKeyDocumentSecurityDigitalSignPersonalFileName, signature_.file_name);
    for (const auto& [note, name] : certificate_.Notes())
      tool_.Warn(listener_, note, subject, Str_Format(W("\"%s\"."), name));
    return true;
  }
  signature_.enable = false;
  if (listener_.IsInteractive())
    return listener_.AskToGoOn(code, signature_.file_name, kWriteUnsigned) == StageAnswer::kOk;
  const auto [failure, cause] = CertificateFailure(code);
  tool_.Fail(listener_, failure, cause);
  return false;
}

// A run has neither the wizard's global signature nor a way to choose a stored certificate, so
// the key that has to change is named, with what it lacks, where no file is.
std::pair<ErrCode, WString> CTargetSaver::CertificateFailure(ErrCode code) const {
  if (signature_.mode != SettingsScope::kPrivate)
    return {kErrAppGlobalSignatureInRun, WString(kKeyDocumentSecurityDigitalSignMode)};
  if (signature_.type == CertificateSource::kSystemStore)
    return {kErrAppNoStoredCertificate, WString(kKeyDocumentSecurityDigitalSignType)};
  if (signature_.file_name.empty())
    return {kErrAppNoCertificateFile, WString(kKeyDocumentSecurityDigitalSignPersonalFileName)};
  return {code, App_KeyedFileSubject(kKeyDocumentSecurityDigitalSignPersonalFileName,
                                     signature_.file_name)};
}

// The watermark of the options file's own section names its file by a key; those of the wizard's
// lists are named by their files.
WString CTargetSaver::NameFailedFile(const WString& file) const {
  if (watermarks_.mode != WatermarkMode::kSingle || listener_.IsInteractive()) return file;
  for (const CWatermarkItem* watermark : watermarks_.All<CWatermarkItem>()) {
    if (!watermark->enabled) continue;
    if (watermark->type == WatermarkType::kImage && watermark->image_part.file_name == file)
      return App_KeyedFileSubject(kKeyDocumentWatermarkImageFileName, file);
    if (watermark->type == WatermarkType::kPage && watermark->page_part.file_name == file)
      return App_KeyedFileSubject(kKeyDocumentWatermarkPageFileName, file);
  }
  return file;
}

// A signature would go without the picture that it is to show, as a document does not go without
// its watermark's: the picture is named and nothing is written.
bool CTargetSaver::CheckSignaturePicture() {
  if (!signature_.enable || signature_.graphic != SignatureGraphic::kImage ||
      signature_.graphic_file.empty()) {
    return true;
  }
  ImagePagePtr picture;
  ErrCode code = IQV_LoadPageFromFile(signature_.graphic_file, 0, &picture);
  // What a reading during a write met is no fault of the file's.
  if (code != kOk && !Err_IsCancelled(code) && ChangedMarkFile()) code = kErrAppInputChanged;
  // A picture cut short goes on as far as it could be read, and is named as a watermark's is.
  if (Err_IsWarning(code)) tool_.Warn(listener_, code, signature_.graphic_file);
  if (Err_Succeeded(code)) return true;
  // The window names the picture that its setup chose; a run, the key that names it.
  tool_.FailAloud(listener_, code,
                  listener_.IsInteractive()
                      ? signature_.graphic_file
                      : App_KeyedFileSubject(kKeyDocumentSecurityDigitalSignGraphicFileName,
                                             signature_.graphic_file));
  return false;
}

bool CTargetSaver::SaveTarget(CDocumentItem& target, bool is_source) {
  if (!is_source) target.options = options_;
  // A source written again with its protection kept keeps its source's version, which the
  // save raises to.
  const bool keeps_protection = is_source && target.options_as_read &&
                                target.options.security == target.options_as_read->security;
  RaiseVersionForSettings(&target.options, keeps_protection);
  std::optional<CTemporaryFile> draft;
  CPdfDocumentOps existing(target, listener_);
  CNewDocumentOps created(target, listener_);
  const CScopeExit release([&] {
    if (numbering_.enable) target.Purge();
    if (target.writer_document) created.Release();
    if (!is_source || target.HasFlag(kItemEdited) || Tool_LetsGoOfSource(target, listener_))
      existing.Release();
  });

  const WString name_source = target.path.GetOrMain(PathRole::kMacro).Text();
  target.failed_file.clear();
  target.failed_job.clear();
  target.unshown_characters.clear();
  ErrCode code = GrantRights(target, is_source);
  if (Err_Succeeded(code)) code = Build(target, &draft);
  if (code == kWarnNothingWritten) return true;  // what was missing has been reported
  // Before this run's own signature joins them.
  if (Err_Succeeded(code)) WarnOfSignatures(target, is_source);
  CDocumentOps& ops = target.edit_document ? static_cast<CDocumentOps&>(existing) : created;
  if (Err_Succeeded(code)) code = MarkAndSign(ops, target, name_source);
  if (Err_Succeeded(code) && target.edit_document && !draft) code = existing.Optimize();
  if (Err_Succeeded(code) && target.edit_document) WarnOfCutPages(target);
  const bool is_queued = target.edit_document &&
                         Tool_GetPageList(target).size() <= kMostQueuedPages &&
                         namer_.CanQueue(name_source);
  Bytes content;
  if (Err_Succeeded(code) && is_queued)
    code = PDFE_SaveToMemory(target.edit_document.get(), &content);
  if (Err_IsCancelled(code)) return false;
  if (Err_Failed(code)) {
    // A password that cannot be written is the settings' fault, not the file's.
    // A setting that no file can be written with is named, by its field in the window, among the
    // run's outcomes.
    if (code == kErrAppJpegQualityRange) {
      tool_.Fail(listener_, code, kKeyDocumentCompressionColorJpegQuality);
      return !listener_.IsInteractive();
    }
    WString subject(Tool_RefusedPasswordKey(code));
    if (subject.empty())
      subject = target.failed_file.empty() ? name_source : NameFailedFile(target.failed_file);
    tool_.FailAloud(listener_, code, subject, target.failed_job);
    return !listener_.IsInteractive();
  }
  if (is_queued) return namer_.Queue(name_source, std::move(content));
  if (!namer_.Flush()) return false;
  listener_.SetText(StageBar::kStep, W("Writing Document Content..."));
  bool saved = false;
  const bool goes_on = namer_.WriteNext(
                           name_source,
                           [&](const WString& path, FileDisposition disposition) {
                             const ErrCode written = Write(ops, path, disposition);
                             saved = Err_Succeeded(written);
                             // A source is read while it is written: what it cannot read is no
                             // fault of the output, and another name would not mend it.
                             if (!is_source || Err_Facility(written) != ErrFacilityId::kParser)
                               return written;
                             tool_.FailAloud(listener_, written, name_source);
                             return kWarnNothingWritten;
                           },
                           is_source ? Tool_DescribeMadeFrom(std::span(&name_source, 1))
                                     : DescribePages(target)) != COutputNamer::Outcome::kStop;
  if (saved && &ops == &created) created.KeepUnshownCharacters();
  if (saved) Tool_ReportUnshownCharacters(listener_, target, namer_.LastWritten());
  return goes_on;
}

// A page whose content stream ends early, read to mark it, to lay a page over it or to compress
// it again, keeps its content as the file holds it. It is named once, by the file and page it
// came from, in the words that reading its text would say; so is a page that draws a form or
// picture found ending early where its streams are compressed again. Such a stream that no page
// draws is named by its object.
void CTargetSaver::WarnOfCutPages(CDocumentItem& target) {
  std::vector<uint32_t> pages, objects;
  const ErrCode content = PDFE_GetCutContentPages(target.edit_document.get(), &pages);
  if (Err_IsWarning(content)) WarnOfPages(target, content, pages);
  const ErrCode drawn = PDFE_GetCutDrawings(target.edit_document.get(), &pages, &objects);
  if (!Err_IsWarning(drawn)) return;
  WarnOfPages(target, drawn, pages);
  const std::vector<CPageNode*> all = Tool_GetPageList(target).All<CPageNode>();
  const CDocumentItem* owner = all.empty() ? nullptr : all.front()->GetDocumentOwner();
  const WString file = owner ? owner->path.Path() : target.path.GetOrMain(PathRole::kMacro).Text();
  for (const uint32_t number : objects) {
    tool_.Warn(listener_, kWarnDataDamaged,
               number ? Str_Format(W("%s, object %u"), file, number) : file,
               W("A stream that no page draws ends early, and is kept as the file holds it."));
  }
}

void CTargetSaver::WarnOfPages(CDocumentItem& target, ErrCode code,
                               const std::vector<uint32_t>& numbers) {
  const std::vector<CPageNode*> pages = Tool_GetPageList(target).All<CPageNode>();
  for (const uint32_t index : numbers) {
    const CPageNode* page = index < pages.size() ? pages[index] : nullptr;
    const CDocumentItem* owner = page ? page->GetDocumentOwner() : nullptr;
    tool_.Warn(listener_, code,
               owner ? App_PageSubject(owner->path.Path(), page->number)
                     : App_PageSubject(target.path.GetOrMain(PathRole::kMacro).Text(), index));
  }
}

// The pages of a file of pages by their sources, as "Pages 1-3, 7 of a.pdf; 2 of b.pdf.", so
// that a part of a split that cannot be written says which pages are missing.
WString CTargetSaver::DescribePages(CDocumentItem& target) {
  struct PageRun {
    WStringView file;
    uint32_t first;
    uint32_t last;
  };
  std::vector<PageRun> runs;
  for (const CPageNode* page : Tool_GetPageList(target).All<CPageNode>()) {
    const CDocumentItem* owner = page->GetDocumentOwner();
    if (!owner) continue;
    // A page made of a picture or of text has no source document: its file stands for one.
    const bool made = !page->made_from.empty();
    const WStringView file = Path_FileName(made ? page->made_from : owner->path.Path());
    const uint32_t number = made ? page->made_from_page : page->number;
    if (!runs.empty() && runs.back().file == file && number == runs.back().last + 1) {
      runs.back().last = number;
      continue;
    }
    runs.push_back({file, number, number});
  }
  WString described;
  for (size_t i = 0; i < runs.size(); ++i) {
    const PageRun& run = runs[i];
    if (i > 0) described += run.file == runs[i - 1].file ? W(", ") : W("; ");
    described += run.first == run.last ? Str_Format(W("%u"), run.first + 1)
                                       : Str_Format(W("%u-%u"), run.first + 1, run.last + 1);
    if (i + 1 == runs.size() || runs[i + 1].file != run.file)
      described += Str_Format(W(" of %s"), run.file);
  }
  if (described.empty()) return {};
  const bool one_page = runs.size() == 1 && runs.front().first == runs.front().last;
  return Str_Format(Lang_TranslateFormat(one_page ? W("Page %s.") : W("Pages %s.")), described);
}

// Marks and a signature on the pages change the sources; a rewrite with other protection takes
// theirs off. So does a new file that cannot carry the protection of a source that withholds
// rights: one of pages from several sources, or one that the settings protect otherwise.
ErrCode CTargetSaver::GrantRights(CDocumentItem& target, bool is_source) {
  const uint32_t marking = numbering_.enable || HasWatermark() ? uint32_t{kPdfRightChange} : 0;
  const std::vector<CDocumentItem*> sources = SourcesOf(target, is_source);
  const bool reprotects = !is_source && options_.security.use;
  const bool merges = !is_source && !Tool_AreOneFile(sources);
  for (CDocumentItem* source : sources) {
    CPdfDocumentOps ops(*source, listener_);
    uint32_t rights =
        marking | (is_source && ops.ChangesSecurity() ? uint32_t{kPdfRightProtect} : 0);
    if (rights == 0 && !reprotects && !merges && !signature_.enable) continue;
    // A file of pages opens its sources again as it takes their pages, and one without protection
    // withholds nothing.
    const bool lets_go =
        !is_source && !source->edit_document && Tool_LetsGoOfSource(*source, listener_);
    if (lets_go && source->options_as_read && !source->options_as_read->security.use) continue;
    const CScopeExit release([&] {
      if (lets_go) ops.Release();
    });
    ErrCode code = ops.Reopen();
    if (reprotects && ops.WithholdsRights()) rights |= kPdfRightProtect;
    if (Err_Succeeded(code) && merges && !reprotects) code = ops.GrantMerging();
    if (Err_Succeeded(code)) {
      code = ops.GrantRights(rights);
      // The refusals of the protection name their job; changing is asked for by the marks.
      if (code == kErrAppChangingWithheld)
        target.failed_job = Lang_Translate(numbering_.enable ? kPageNumbersJob : kWatermarkJob);
    }
    if (Err_Succeeded(code) && signature_.enable) {
      code = ops.GrantSigning();
      if (Err_Failed(code)) target.failed_job = Lang_Translate(kSignatureJob);
    }
    if (Err_Failed(code)) {
      target.failed_file = source->path.Path();
      return code;
    }
  }
  return kOk;
}

std::vector<CDocumentItem*> CTargetSaver::SourcesOf(CDocumentItem& target, bool is_source) const {
  if (is_source) return {&target};
  std::unordered_set<CDocumentItem*> met;
  std::vector<CDocumentItem*> found;
  for (const CPageNode* page : Tool_GetPageList(target).All<CPageNode>()) {
    CDocumentItem* owner = page->GetDocumentOwner();
    if (sources_.contains(owner) && met.insert(owner).second) found.push_back(owner);
  }
  return found;
}

ErrCode CTargetSaver::Build(CDocumentItem& target, std::optional<CTemporaryFile>* draft) {
  WarnOfUnnumberedPages(target);
  const bool is_numbered = Tool_PlacePageNumbers(target, numbering_);
  if (const ErrCode built = build_(target); built == kWarnNothingWritten || Err_Failed(built))
    return built;
  if (!target.edit_document) {
    RETURN_IF_FAILED(RaiseVersionForPictures(target));
    return HasPageWatermark() ? ReopenForEditing(target, draft) : kOk;
  }
  PDFE_SetProgressCallback(target.edit_document.get(), Tool_EngineProgress(listener_));
  return is_numbered ? StampPageNumbers(target) : kOk;
}

// Each page of the ranges that the target lacks is named, or the target left without a number.
void CTargetSaver::WarnOfUnnumberedPages(CDocumentItem& target) {
  const WStringView key = numbering_.mode == SettingsScope::kPrivate
                              ? kKeyDocumentPagesNumberingRangesExactlyText
                              : kKeyApplicationGlobalsPagesNumberingRangesExactlyText;
  const WString name = target.path.GetOrMain(PathRole::kMacro).Text();
  const ErrCode unnumbered = Tool_CheckNumberedPages(target, numbering_);
  if (unnumbered == kWarnAppNoRangesToNumber) {
    tool_.Warn(listener_, unnumbered, key, Str_Format(W("\"%s\"."), name));
    return;
  }
  const WString past = Tool_FindNumberedPagesPastEnd(target, numbering_);
  if (past.empty() && unnumbered == kOk) return;
  const size_t count = Tool_GetPageList(target).All<CPageNode>().size();
  tool_.Warn(listener_, unnumbered == kOk ? kWarnAppNumberedPagesPastEnd : unnumbered, key,
             Str_Format(W("'%s' of \"%s\", whose last page is %u."), past, name, count));
}

// Only the writer sets text: the numbers become a file of their own, which is laid over the pages.
ErrCode CTargetSaver::StampPageNumbers(CDocumentItem& target) {
  WString path;
  RETURN_IF_FAILED(App_MakeTempFileName(&path));
  const CTemporaryFile stamps(path);
  CNewDocumentOps writer(target, listener_);
  RETURN_IF_FAILED(
      writer.CreateWith({.general = {.version = 0x14}, .compression = {.text = true}}));
  RETURN_IF_FAILED(writer.Save(path, FileDisposition::kCreateAlways));
  writer.KeepUnshownCharacters();
  writer.Release();
  return CPdfDocumentOps(target, listener_).StampPages(path);
}

// Only the editing engine can use a page of another file as a watermark.
ErrCode CTargetSaver::ReopenForEditing(CDocumentItem& target,
                                       std::optional<CTemporaryFile>* draft) {
  WString path;
  RETURN_IF_FAILED(App_MakeTempFileName(&path));
  draft->emplace(path);
  CNewDocumentOps writer(target, listener_);
  RETURN_IF_FAILED(writer.Save(path, FileDisposition::kCreateAlways));
  writer.KeepUnshownCharacters();
  writer.Release();

  PdfEditDocumentPtr document;
  RETURN_IF_FAILED(PDFE_CreateDocument(&document));
  ErrCode code = PDFE_OpenFile(document.get(), path);
  if (code == kErrEditPasswordRequired) {
    EngineSecurity security;
    RETURN_IF_FAILED(target.options.security.Get(&security));
    RETURN_IF_FAILED(PDFE_SetPassword(document.get(), security.user_password));
    code = PDFE_FinishOpen(document.get());
  }
  target.edit_document = std::move(document);
  return code;
}

// The engines would refuse the empty name as a bare invalid argument.
bool CTargetSaver::HasNoFile(const CWatermarkItem& watermark) {
  return (watermark.type == WatermarkType::kImage && watermark.image_part.file_name.empty()) ||
         (watermark.type == WatermarkType::kPage && watermark.page_part.file_name.empty());
}

bool CTargetSaver::HasWatermark() const {
  return std::ranges::any_of(watermarks_.All<CWatermarkItem>(),
                             [](const CWatermarkItem* item) { return item->enabled; });
}

bool CTargetSaver::HasTranslucentPicture() const {
  return std::ranges::any_of(watermarks_.All<CWatermarkItem>(), [](const CWatermarkItem* item) {
    if (!item->enabled || item->type != WatermarkType::kImage) return false;
    ImagePagePtr picture;
    bool partial = false;
    // A picture that cannot be read is named where the watermark is placed.
    return Err_Succeeded(
               IQV_LoadPageFromFile(item->image_part.file_name, item->image_part.page, &picture)) &&
           Err_Succeeded(IQV_HasPartialAlpha(picture.get(), &partial)) && partial;
  });
}

bool CTargetSaver::HasPageWatermark() const {
  return std::ranges::any_of(watermarks_.All<CWatermarkItem>(), [](const CWatermarkItem* item) {
    return item->enabled && item->type == WatermarkType::kPage;
  });
}

std::vector<const WString*> CTargetSaver::MarkFiles() const {
  std::vector<const WString*> files;
  for (const CWatermarkItem* watermark : watermarks_.All<CWatermarkItem>()) {
    if (!watermark->enabled) continue;
    if (watermark->type == WatermarkType::kImage) files.push_back(&watermark->image_part.file_name);
    if (watermark->type == WatermarkType::kPage) files.push_back(&watermark->page_part.file_name);
  }
  if (signature_.enable && signature_.graphic == SignatureGraphic::kImage)
    files.push_back(&signature_.graphic_file);
  return files;
}

// A file written since the run first read it would give the documents of the run two versions, or
// one the rows of both, where a reading met the change: it is named, and no document of the run
// is written with it from then on. The source gate keeps what the run's first opening found.
const WString* CTargetSaver::ChangedMarkFile() const {
  for (const WString* path : MarkFiles()) {
    if (!path->empty() && CSourceFile::ChangeSinceOpened(*path) != SourceChange::kNone) return path;
  }
  return nullptr;
}

bool CTargetSaver::MarkFileChanged(CDocumentItem& target) const {
  const WString* changed = ChangedMarkFile();
  if (changed) target.failed_file = *changed;
  return changed != nullptr;
}

ErrCode CTargetSaver::MarkAndSign(CDocumentOps& ops, CDocumentItem& target,
                                  WStringView name_source) {
  for (CWatermarkItem* watermark : watermarks_.All<CWatermarkItem>()) {
    if (!watermark->enabled) continue;
    listener_.SetText(StageBar::kStep, W("Placing Watermark(s) on Pages..."));
    if (HasNoFile(*watermark)) return kErrAppNoWatermarkFile;
    const ErrCode code = ops.AddWatermark(*watermark);
    if (!Err_IsCancelled(code) && MarkFileChanged(target)) return kErrAppInputChanged;
    if (Err_Failed(code) && watermark->type == WatermarkType::kImage && IsPictureFault(code))
      target.failed_file = watermark->image_part.file_name;
    RETURN_IF_FAILED(code);
    // A picture that goes on as far as it could be read.
    if (Err_IsWarning(code) && watermark->type == WatermarkType::kImage)
      tool_.Warn(listener_, code, watermark->image_part.file_name);
    // The page is the same for every file of the run: what was left out of it, its annotations or
    // what its content stream lost where it ends early, is said once.
    const bool page_in_part = code == kWarnAppWatermarkAnnotationsLeftOut ||
                              (code == kWarnEditLeftOut && watermark->type == WatermarkType::kPage);
    if (page_in_part && pages_named_.insert(watermark).second) {
      const auto& part = watermark->page_part;
      tool_.Warn(listener_, code, App_PageSubject(part.file_name, std::max(part.number, 1) - 1));
    }
  }
  if (!signature_.enable) return kOk;
  const size_t count = Tool_GetPageList(target).All<CPageNode>().size();
  if (signature_.page_number > 0 && static_cast<size_t>(signature_.page_number) > count) {
    tool_.Warn(listener_, kWarnAppSignaturePastEnd,
               signature_.mode == SettingsScope::kPrivate
                   ? kKeyDocumentSecurityDigitalSignPageNumber
                   : kKeyApplicationGlobalsDigitalSignPageNumber,
               Str_Format(W("Page %d of \"%s\", whose last page is %u."), signature_.page_number,
                          name_source, count));
  }
  const ErrCode code = Sign(ops, name_source);
  return Err_Succeeded(code) && MarkFileChanged(target) ? kErrAppInputChanged : code;
}

// A failed signature leaves the document as it was. As when no certificate is found, OK writes
// it, and the later ones, unsigned; Cancel, or a question that could not be asked, stops. Nobody
// agrees to that in an unattended run, so there the document fails.
ErrCode CTargetSaver::Sign(CDocumentOps& ops, WStringView name_source) {
  const ErrCode code = ops.Sign(signature_);
  // Where the user placed the signature is not a fault of the certificate's: written unsigned,
  // the file would not be what was asked for.
  if (Err_Succeeded(code) || Err_IsCancelled(code) || !listener_.IsInteractive() ||
      code == kErrAppSignatureOffPage) {
    return code;
  }
  if (listener_.AskToGoOn(code, name_source, kWriteUnsigned) != StageAnswer::kOk) {
    tool_.Fail(listener_, code, name_source);
    return kErrAppCancelled;
  }
  signature_.enable = false;
  return kOk;
}

// Whatever a run writes is a new file, so no earlier signature survives it; a signature of this
// run is made over the new file and verifies.
void CTargetSaver::WarnOfSignatures(CDocumentItem& target, bool is_source) {
  for (CDocumentItem* source : SourcesOf(target, is_source)) {
    const std::vector<WString>& fields = source->signed_fields;
    if (fields.empty() || !signed_sources_named_.insert(Path_Key(source->path.Path())).second)
      continue;
    WString names;
    for (const WString& field : fields) names += (names.empty() ? W("") : W(", ")) + field;
    tool_.Warn(
        listener_, kWarnAppSignatureBroken, source->path.Path(),
        Str_Format(Lang_Translate(fields.size() == 1 ? kSignatureField : kSignatureFields), names));
  }
}

ErrCode CTargetSaver::Write(CDocumentOps& ops, const WString& path, FileDisposition disposition) {
  if (disposition != FileDisposition::kCreateNew) {
    for (CDocumentItem* source : tool_.Sources().All<CDocumentItem>()) {
      if (Path_SameFile(source->path.Path(), path)) return SaveOverSource(ops, *source);
    }
  }
  RETURN_IF_FAILED(ops.Save(path, disposition));
  // A source written over by an earlier run now has this run's file in its place, which is no
  // change of the user's.
  for (CDocumentItem* source : tool_.Sources().All<CDocumentItem>()) {
    if (source->path.IsWrittenOver() && Path_SameFile(source->path.OwnFile(), path))
      source->path.MarkWrittenOver(path);
  }
  return kOk;
}

}  // namespace

bool Tool_SaveTargets(CWizardTool& tool, CStageListener& listener, const TargetBuilder& build) {
  return !tool.Targets().empty() && CTargetSaver(tool, listener, build).Run();
}
