#include "tools-app/tools/pipeline/pdf_input_tool.h"

#include <algorithm>
#include <utility>

#include "base/io/file_stream.h"
#include "base/io/file_system.h"
#include "base/text/format.h"
#include "base/text/string_util.h"
#include "lang/lang_manager.h"
#include "tools-app/model/items/item_walks.h"
#include "tools-app/model/items/page_node.h"
#include "tools-app/settings/app_errors.h"
#include "tools-app/settings/keys.h"
#include "tools-app/tools/pipeline/pdf_document_ops.h"

namespace {

constexpr WStringView kGeneralGroup = W("Document.General");
constexpr WStringView kInfoGroup = W("Document.Info");
constexpr WStringView kSecurityGroup = W("Document.Security");
// Said with the refusal of a right that the tool's job needs, by the tool's caption.
constexpr WStringView kToolNeedsRight = W("%s needs this right.");
// Within the protection's group, yet a signature leaves the protection as it is.
constexpr WStringView kSignatureGroup = W("Document.Security.DigitalSign");
constexpr WStringView kPasswordKeys[] = {kKeyDocumentSecurityUserPassword,
                                         kKeyDocumentSecurityOwnerPassword,
                                         kKeyDocumentSecurityEnableUserPassword};

// Between runs of the window a file may be written over with its old size and times, which only
// what is read of it tells: its first and last bytes are read again, for the source gate to
// compare the blocks that hold them with what the window's first run read. One that the window
// holds open cannot change meanwhile, and one that cannot be read now is left to the opening to
// name.
bool EndsReadAlike(const CDocumentItem& document) {
  if (!document.source_hold || document.edit_document) return true;
  CFileStream file;
  if (const ErrCode code = file.OpenForReading(document.path.Path()).Code(); Err_Failed(code))
    return code != kErrFileChanged;
  Bytes byte(1);
  for (const int64_t offset : {int64_t{0}, file.GetSize() - 1}) {
    if (file.ReadAt(byte, offset).Code() == kErrFileChanged) return false;
  }
  return true;
}

// What a run keeps of the sources whose files it let go of, in objects of those files: a few
// megabytes at most, however many the sources. What is kept is given back as the sources are
// written, yet past this it leaves the run holding more at its height than reading the sources
// again would.
constexpr size_t kKeptObjects = 20480;

std::unique_ptr<CSettingsTree> MakeSourceTree() {
  auto tree = std::make_unique<CSettingsTree>();
  for (const WStringView group : {kGeneralGroup, kInfoGroup, kSecurityGroup}) tree->Register(group);
  return tree;
}

}  // namespace

bool CPdfInputTool::Open(CStageListener& listener) {
  CGuardedItemArray& inputs = App_GetFileList();
  const auto lock = inputs.Lock();
  CStageProgress progress(
      listener, StageBar::kOverall, std::ssize(inputs),
      inputs.size() == 1 ? W("Opening Document...") : W("Opening Documents..."));
  ForgetSkippedInputs();
  const bool rereading = std::exchange(rereading_, false);
  // A run from the command line goes on to its next stage at once, which takes a run of one source
  // first: the last source read stays open for it, and the file of each before it is let go of as
  // the next one is read, so that the run still holds few files open; what was read of each stays
  // for that stage where its file is then unchanged, as long as all that stays fits in the room
  // for it, and that stage reads the others again.
  CDocumentItem* held = nullptr;
  size_t room = kKeptObjects;
  for (const ItemPtr& input : inputs) {
    // A new item's file is stamped as it is read; each stamp asks the system to open the file.
    CDocumentItem* document = Ui_GetDocumentItem(input.get(), true, false);
    if (!document) {
      SkipInput({});
    } else if (document->HasFlag(kItemFailed) && WasSkipped(document->path.Path())) {
      SkipInput(document->path.Path());
    } else if (!OpenSource(listener, *document)) {
      return false;
    } else if (!listener.IsInteractive() && document->edit_document) {
      if (held && held != document) CPdfDocumentOps(*held, listener).LetGoOfFile(&room);
      held = document;
    } else {
      // What an earlier reading kept of it.
      room -= std::min(room, CPdfDocumentOps(*document, listener).KeptObjects());
    }
    if (!progress.Step()) return false;
  }
  if (listener.IsInteractive() && TakesSourceSettings() && !Sources().empty() && !rereading &&
      (!shown_settings_ || (State() & kToolInputsChanged))) {
    ShowSourceSettings(*Sources().All<CDocumentItem>().back()->options_as_read);
  }
  return !Sources().empty();
}

bool CPdfInputTool::OpenSource(CStageListener& listener, CDocumentItem& document) {
  listener.SetText(StageBar::kOverall, document.path.Path());
  // What another tool read may lack the parts that this one needs, or the rights, and what the
  // file held then may not be what it holds now.
  bool replaced = false;
  for (;;) {
    ErrCode code = kOk;
    const bool changed = document.HasFlag(kItemOpen) &&
                         (replaced || !document.path.HoldsAsRead(document.content_read));
    // Targets made of its pages, by hand or not, are made anew.
    if (changed) {
      Forget(listener, document);
      ReturnToOwnFile(document);
      MarkState(kToolInputsChanged);
    }
    if (changed || !document.HasFlag(kItemOpen) ||
        (document.parts_read & read_parts_) != read_parts_) {
      document.ClearFlags(kItemOpen | kItemAwaitsPassword | kItemFailed);
      document.path.QueryFile(document.path.Path());
      code = ReadDocument(listener, document);
    } else {
      code = CPdfDocumentOps(document, listener).Reopen();
      // One of its old size and times is told only by what is read of it; where no edit of the
      // user's rests on what the file held, it is read again as one of another size is.
      replaced = code == kErrAppInputChanged && !SourcesHoldEdits();
      if (replaced) continue;
    }
    bool refused_right = false;
    if (Err_Succeeded(code)) {
      code =
          CPdfDocumentOps(document, listener).GrantRights(RightsNeeded(listener.IsInteractive()));
      refused_right = Err_Failed(code);
    }
    if (Err_Succeeded(code)) break;

    document.ClearFlags(kItemOpen);
    Forget(listener, document);
    if (Err_IsCancelled(code)) return false;
    // The refusal names the right; the job that needs it is the tool's own.
    const WString job = refused_right ? Str_Format(Lang_TranslateFormat(kToolNeedsRight),
                                                   Lang_Translate(Info().caption))
                                      : WString();
    const StageAnswer answer =
        listener.AskError(code, StageButtons::kAbortRetryIgnore, document.path.Path(), job);
    if (answer == StageAnswer::kRetry) continue;
    if (!document.HasFlag(kItemAwaitsPassword)) document.SetFlags(kItemFailed);
    Fail(listener, code, document.path.Path(), job);
    SkipInput(document.path.Path());
    return answer == StageAnswer::kIgnore;
  }
  // What was read of it stays; the file waits for the stage that reads it again.
  if (listener.IsInteractive() && ShowsOpenSources()) {
    document.SetFlags(kItemShownOpen);
  } else {
    document.ClearFlags(kItemShownOpen);
  }
  if (Tool_LetsGoOfSource(document, listener) && listener.IsInteractive())
    CPdfDocumentOps(document, listener).Release();
  Sources().AddLink(&document);
  listener.OnItemAdded(document);
  return true;
}

ErrCode CPdfInputTool::OpenAgain(CStageListener& listener, CDocumentItem& document) {
  const ErrCode code = CPdfDocumentOps(document, listener).OpenDocument();
  if (code != kErrAppInputChanged || SourcesHoldEdits()) return code;
  Forget(listener, document);
  ReturnToOwnFile(document);
  MarkState(kToolInputsChanged);
  document.ClearFlags(kItemOpen | kItemAwaitsPassword | kItemFailed);
  document.path.QueryFile(document.path.Path());
  RETURN_IF_FAILED(ReadDocument(listener, document));
  return CPdfDocumentOps(document, listener).GrantRights(RightsNeeded(listener.IsInteractive()));
}

// Another file put where a run wrote over the source, or none, is what the source holds now: the
// copy kept of what it held before is of no more use.
void CPdfInputTool::ReturnToOwnFile(CDocumentItem& document) {
  if (!document.path.IsWrittenOver()) return;
  const WString kept = document.path.Path();
  document.path.SetPath(document.path.OwnFile());
  document.path.SetPath({}, false, PathRole::kShown);
  document.ClearFlags(kItemTemporary);
  File_Delete(kept);
}

// A source read before the first edit is still as it was read where its stamp is: what it holds
// then tells a rename away and back, which changes the time of change alone, from a change.
void CPdfInputTool::OnHandEdits() {
  for (CDocumentItem* document : Sources().All<CDocumentItem>()) {
    if (!document->content_read && document->HasFlag(kItemOpen) && document->path.HoldsAsRead())
      document->content_read = Tool_DigestFile(document->path.Path());
  }
}

// What was read of them stays, so that a page shows it again and a run writes it.
void CPdfInputTool::LetGoOfSources(CStageListener& listener) {
  for (CDocumentItem* document : Sources().All<CDocumentItem>()) {
    if (document->edit_document) CPdfDocumentOps(*document, listener).Release();
  }
}

void CPdfInputTool::TakeUpSources(CStageListener& listener) {
  for (CDocumentItem* document : Sources().All<CDocumentItem>()) {
    if (document->HasFlag(kItemShownOpen) && document->HasFlag(kItemOpen) &&
        document->path.HoldsAsRead(document->content_read)) {
      CPdfDocumentOps(*document, listener).Reopen();
    }
  }
}

// A failed read or a changed file leaves nothing of what was read.
void CPdfInputTool::Forget(CStageListener& listener, CDocumentItem& document) {
  CPdfDocumentOps(document, listener).Release();
  Tool_GetBookmarkList(document).DeleteAll();
  Tool_GetPageList(document).DeleteAll();
  document.probe_flags = 0;
}

CWizardTool::InputCheck CPdfInputTool::CheckInputs(CStageListener& listener) {
  CGuardedItemArray& inputs = App_GetFileList();
  const auto lock = inputs.Lock();
  std::vector<const CDocumentItem*> changed;
  bool retries = false;
  for (const ItemPtr& input : inputs) {
    CDocumentItem* document = Ui_GetDocumentItem(input.get(), false);
    if (!document) continue;
    if (document->HasFlag(kItemOpen) && (!document->path.HoldsAsRead(document->content_read) ||
                                         (listener.IsInteractive() && !EndsReadAlike(*document))))
      changed.push_back(document);
    retries |= !document->HasFlag(kItemOpen) && !WasSkipped(document->path.Path());
  }
  // The user's work stays as long as what it was done on is there; an input left out then stays
  // out too.
  if (!SourcesHoldEdits()) {
    rereading_ = !changed.empty() || retries;
    return rereading_ ? InputCheck::kChanged : InputCheck::kCurrent;
  }
  if (changed.empty()) return InputCheck::kCurrent;
  // What was done on each of the others is still written where each is a file of its own; a
  // target that holds pages of a changed source would be written with what it held before.
  for (const CDocumentItem* document : changed) {
    FailAloud(listener, document->path.OwnFileExists() ? kErrAppInputChanged : kErrFileNotFound,
              document->path.GetOrMain(PathRole::kShown).Text());
    for (size_t i = Sources().size(); WritesEachSourceApart() && i-- > 0;) {
      if (Sources().GetResolved(i) == document) Sources().DeleteAt(i);
    }
  }
  return !WritesEachSourceApart() || Sources().empty() ? InputCheck::kStop : InputCheck::kCurrent;
}

ErrCode CPdfInputTool::ReadDocument(CStageListener& listener, CDocumentItem& document) const {
  // A source that the window reads afresh, as after a failure, is taken as it is now; a run of
  // the command line holds each file as it first read it, however often it is given.
  if (listener.IsInteractive()) CSourceFile::Forget(document.path.Path());
  document.source_hold = std::make_shared<CSourceFile::Hold>(document.path.Path());
  CPdfDocumentOps ops(document, listener);
  RETURN_IF_FAILED(ops.OpenDocument());
  // Edits rest on what it holds, which its time of change alone does not tell.
  document.content_read.reset();
  if (SourcesHoldEdits()) ops.DigestContent();
  listener.SetText(StageBar::kStep, W("Reading Document Settings..."));
  RETURN_IF_FAILED(ops.ReadSettings());
  listener.SetText(StageBar::kStep, W("Reading Document Structure..."));
  RETURN_IF_FAILED(ops.ReadStructure());
  if (read_parts_ & kPartBookmarks) {
    listener.SetText(StageBar::kStep, W("Reading Document Bookmarks..."));
    listener.SetIndeterminate(true);
    const ErrCode code = ops.ReadBookmarks();
    listener.SetIndeterminate(false);
    RETURN_IF_FAILED(code);
  }
  if (listener.IsCancelled()) return kErrAppCancelled;
  document.parts_read = read_parts_;
  document.SetFlags(kItemOpen);
  return kOk;
}

void CPdfInputTool::ShowSourceSettings(const CDocumentOptions& options) {
  if (own_passwords_.empty()) {
    for (const WStringView key : kPasswordKeys) own_passwords_.push_back(Settings().GetEntry(key));
  }
  options.WriteGeneral(Settings());
  options.WriteInfo(Settings());
  if (TakesSourceSecurity()) {
    if (options.security.use) options.WriteSecurity(Settings());
    Settings().SetInt(kKeyDocumentSecurityEnable, options.security.use);
  }
  shown_settings_ = MakeSourceTree();
  for (CSettingsEntry* entry : shown_settings_->FindGroup({}))
    *entry = Settings().GetEntry(entry->Key());
}

void CPdfInputTool::KeepUnsetSourceSettings(CDocumentItem& target, KeptSourceSettings* kept) {
  const std::vector<CPageNode*> pages = Tool_GetPageList(target).All<CPageNode>();
  const CDocumentItem* source = pages.empty() ? nullptr : pages.front()->GetDocumentOwner();
  if (!source || !source->options_as_read) return;
  const auto [place, is_new] = kept->try_emplace(source);
  if (is_new) place->second = KeptSettingsOf(*source->options_as_read);
  CDocumentOptions options = place->second;
  // The version is raised to what the sources need, as for any new file.
  options.general.version = target.options.general.version;
  options.general.earlier_compatible = target.options.general.earlier_compatible;
  target.options.general = options.general;
  target.options.info = options.info;
}

void CPdfInputTool::KeepOwnInfoOfSource(CDocumentItem& target) {
  const std::vector<CPageNode*> pages = Tool_GetPageList(target).All<CPageNode>();
  const CDocumentItem* source = pages.empty() ? nullptr : pages.front()->GetDocumentOwner();
  if (!source || !source->options_as_read) return;
  const DocumentInfo& own = source->options_as_read->info;
  target.options.info.others = own.others;
  target.options.info.creation_date = own.creation_date;
  target.options.info.mod_date = own.mod_date;
}

CDocumentOptions CPdfInputTool::KeptSettingsOf(const CDocumentOptions& own) const {
  const std::unique_ptr<CSettingsTree> kept = MakeSourceTree();
  own.WriteGeneral(*kept);
  own.WriteInfo(*kept);
  CDocumentOptions unchanged;
  unchanged.ReadGeneral(*kept);
  for (CSettingsEntry* entry : kept->FindGroup({})) {
    // A file written again keeps its information whatever Present says, as the run warns.
    if (Str_EqualsNoCase(entry->Key(), kKeyDocumentInfoPresent)) continue;
    const CSettingsEntry& setting = Settings().GetEntry(entry->Key());
    if (setting.IsAssigned() && setting.Kind() != SettingKind::kNull) *entry = setting;
  }
  CDocumentOptions options;
  options.ReadGeneral(*kept);
  options.ReadInfo(*kept);
  // Nor do they name the entries that a writer of the source added, or its dates.
  options.info.others = own.info.others;
  options.info.creation_date = own.info.creation_date;
  options.info.mod_date = own.info.mod_date;
  // The settings cannot express every viewer flag.
  options.general.viewer_flags |= own.general.viewer_flags & ~unchanged.general.viewer_flags;
  return options;
}

void CPdfInputTool::SaveSettings() {
  std::vector<std::pair<CSettingsEntry*, CSettingsEntry>> held;
  for (const CSettingsEntry& own : own_passwords_) {
    CSettingsEntry& entry = Settings().GetEntry(own.Key());
    if (IsChosen(entry)) continue;
    held.emplace_back(&entry, entry);
    entry = own;
  }
  CWizardTool::SaveSettings();
  for (auto& [entry, value] : held) *entry = std::move(value);
}

bool CPdfInputTool::IsChosen(const CSettingsEntry& entry) const {
  if (!shown_settings_) return entry.IsAssigned();
  const CSettingsEntry& shown = shown_settings_->GetEntry(entry.Key());
  return entry.GetInt() != shown.GetInt() || entry.GetText() != shown.GetText();
}

CDocumentOptions CPdfInputTool::GetOptionsFor(const CDocumentItem& source) {
  const CDocumentOptions& own = *source.options_as_read;
  const std::unique_ptr<CSettingsTree> merged = MakeSourceTree();
  own.WriteGeneral(*merged);
  own.WriteInfo(*merged);
  CDocumentOptions unchanged, options;
  unchanged.ReadGeneral(*merged);
  for (CSettingsEntry* entry : merged->FindGroup({})) {
    if (IsChosen(Settings().GetEntry(entry->Key()))) *entry = Settings().GetEntry(entry->Key());
  }
  options.ReadAll(Settings());
  options.ReadGeneral(*merged);
  options.ReadInfo(*merged);
  // The settings cannot express every viewer flag.
  options.general.viewer_flags |= own.general.viewer_flags & ~unchanged.general.viewer_flags;

  // Passwords and rights only make sense together.
  options.security.open_password = own.security.open_password;
  if (KeepsSourceProtection()) options.security = own.security;
  return options;
}

bool CPdfInputTool::KeepsSourceProtection() {
  return std::ranges::none_of(Settings().FindGroup(kSecurityGroup), [&](const CSettingsEntry* e) {
    return IsChosen(*e) && !Set_KeyMatches(kSignatureGroup, e->Key(), false);
  });
}

void CPdfInputTool::PrepareOutputList() {
  Targets().DeleteAll();
  for (CDocumentItem* source : Sources().All<CDocumentItem>()) {
    source->options = GetOptionsFor(*source);
    source->path.SetPath(source->path.GetOrMain(PathRole::kShown).Text(), false, PathRole::kMacro);
    Targets().AddLink(source);
  }
}

bool CPdfInputTool::TakesRangeOf(CStageListener& listener, CDocumentItem& source) {
  const WString missing = Tool_DescribePagesPastEnd(source);
  if (missing.empty()) return true;
  FailAloud(listener, kErrAppRangePastEnd, missing);
  return false;
}

WString Tool_DescribePagesPastEnd(CDocumentItem& source) {
  return Tool_DescribePagesPastEnd(Tool_GetPageList(source),
                                   source.path.GetOrMain(PathRole::kShown).Text());
}
