#include "tools-app/tools/wizard_tool.h"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "base/io/file_system.h"
#include "base/io/source_file.h"
#include "base/memory.h"
#include "base/text/format.h"
#include "base/text/path.h"
#include "base/text/string_util.h"
#include "lang/lang_manager.h"
#include "tools-app/model/items/mapped_file_node.h"
#include "tools-app/model/text/name_macros.h"
#include "tools-app/settings/app_errors.h"
#include "tools-app/settings/content_room.h"
#include "tools-app/settings/refused_field_texts.h"
#include "tools-app/settings/setting_rule.h"

namespace {

// The settings of the root tree that a tool uses where its records are global.
constexpr WStringView kGlobalSettingsGroup = W("Application.Globals");
constexpr WStringView kWrittenWithout = W("%s: written without %s, which %s.");
constexpr WStringView kSentWithout = W("%s: sent without %s, which %s.");
constexpr WStringView kWrittenWithFewer =
    W("%s: written with %s fewer times than it is given: it %s where it is left out.");

// What became of a source that is not in the result.
WStringView WhyMissing(WStringView source, bool refused) {
  if (refused) return W("withholds a right that the job needs");
  if (Path_FileName(source).find_first_of(W("*?")) != WStringView::npos)
    return W("matches no file");
  return File_Exists(source) || File_IsFolder(source) ? W("cannot be read") : W("is not there");
}

bool IsRightsRefusal(ErrCode code) {
  static constexpr ErrCode kRefusals[] = {
      kErrAppCopyingWithheld,           kErrAppChangingWithheld,
      kErrAppAssemblingWithheld,        kErrAppAnnotatingWithheld,
      kErrAppProtectionWithheld,        kErrAppMergingWithheld,
      kErrAppOverlayCopyingWithheld,    kErrAppOverlayChangingWithheld,
      kErrAppOverlayAssemblingWithheld, kErrAppOverlayAnnotatingWithheld,
      kErrAppOverlayPrintingWithheld,   kErrAppOverlayFormsWithheld};
  return std::ranges::find(kRefusals, code) != std::end(kRefusals);
}

// By the key alone: the subject of a failure is spelled as the list spells it, and a source is
// not looked at by name while it is read.
bool IsInput(WStringView path) {
  const WString key = Path_Key(path);
  CGuardedItemArray& inputs = App_GetFileList();
  const auto lock = inputs.Lock();
  for (const ItemPtr& input : inputs) {
    const CPathInfo* file = input->GetPathInfo();
    if (file && Path_Key(file->Path()) == key) return true;
  }
  return false;
}

}  // namespace

CWizardTool::CWizardTool(const ToolInfo& info, std::initializer_list<WStringView> settings_groups)
    : info_(info) {
  for (const WStringView group : settings_groups) settings_.Register(group);
}

CWizardTool::~CWizardTool() = default;

uint32_t CWizardTool::GetNameMacroMask() const { return kMacrosForFileNames; }

bool CWizardTool::PassesResultsTo(const CWizardTool& other) const {
  if (other.info_.id == ToolId::kSendFiles) return &other != this;
  if (info_.id == ToolId::kImagesFromPdf) return other.info_.id == ToolId::kImagesToPdf;
  const bool writes_pdf = info_.group == ToolGroup::kCreatesPdf ||
                          (info_.group == ToolGroup::kReadsPdf && info_.id != ToolId::kTextFromPdf);
  return writes_pdf && other.info_.group == ToolGroup::kReadsPdf;
}

void CWizardTool::Activate() {
  ClearDocuments();
  CGuardedItemArray& inputs = App_GetFileList();
  CGuardedItemArray& results = App_GetSecondFileList();
  if (results.empty()) return;
  const auto lock = inputs.Lock();
  inputs.DeleteAll();
  while (!results.empty()) inputs.Add(results.Take(0));
}

void CWizardTool::Deactivate() {
  ClearDocuments();
  Mem_Trim();
}

void CWizardTool::ClearDocuments() {
  targets_.DeleteAll();
  sources_.DeleteAll();
}

void CWizardTool::SaveSettings() { settings_.SaveUser(info_.internal_name); }

bool CWizardTool::Run(CStageListener& listener) {
  // Each source is read as one version from the first opening of the run to its last.
  const CSourceFile::Run sources;
  failed_ = false;
  MarkState(kToolInputsChanged | kToolGroupingChanged);
  return RunOpenStage(listener) && RunProcessStage(listener) && RunSaveStage(listener) && !failed_;
}

template <typename Stage>
bool CWizardTool::RunStage(CStageListener& listener, Stage stage) {
  bool result = false;
  const ErrCode code = Err_Guard(ErrFacilityId::kApplication, [&] {
    result = (this->*stage)(listener);
    return kOk;
  });
  // Asked before the bar ends. A stopped stage is the last of its run, so this is said of the run.
  cancelled_ = listener.IsCancelled();
  if (Err_Failed(code)) {
    listener.AskError(code, StageButtons::kOk, {});
    Fail(listener, code);
  }
  listener.EndBar(StageBar::kOverall);
  return result;
}

bool CWizardTool::RunOpenStage(CStageListener& listener) {
  if (state_ & kToolInputsChanged) targets_.DeleteAll();
  sources_.DeleteAll();
  skipped_paths_.clear();
  failed_inputs_.clear();
  refused_inputs_.clear();
  taken_inputs_.clear();
  return RunStage(listener, &CWizardTool::Open);
}

bool CWizardTool::RunProcessStage(CStageListener& listener) {
  if (!CheckSettings(listener)) return false;
  const bool processed = RunStage(listener, &CWizardTool::ProcessCurrentInputs);
  // A run that ends here asks again at the next one.
  if (!processed) skipped_paths_.clear();
  return processed;
}

bool CWizardTool::ProcessCurrentInputs(CStageListener& listener) {
  const InputCheck check = CheckInputs(listener);
  if (check == InputCheck::kStop) return false;
  if (check == InputCheck::kChanged) {
    MarkState(kToolInputsChanged);
    ClearDocuments();
    failed_inputs_.clear();
    refused_inputs_.clear();
    taken_inputs_.clear();
    if (!Open(listener)) return false;
    listener.EndBar(StageBar::kOverall);
  }
  return Process(listener);
}

bool CWizardTool::RunSaveStage(CStageListener& listener) {
  App_GetSecondFileList().DeleteAll();
  results_by_path_.clear();
  written_.clear();
  const bool failed_before = std::exchange(failed_, false);
  // What only sends files runs no Process stage.
  if (!CheckSettings(listener)) {
    failed_ = true;
    return false;
  }
  const bool saved = RunStage(listener, &CWizardTool::Save);
  if (saved && !failed_) unwritten_edits_ = false;
  failed_ = failed_ || failed_before;
  // A run without the window names them with those of its command line, in one list.
  if (listener.IsInteractive()) ReportMissingSources(listener, saved && !failed_, failed_inputs_);
  skipped_paths_.clear();
  LetGoOfSources(listener);
  return saved;
}

// A value that its setting's rule refuses reaches no file, whichever way it came: a field of the
// window and the registry are held to the rule by which an options file's key is refused.
bool CWizardTool::CheckSettings(CStageListener& listener) {
  bool taken = true;
  struct Refusal {
    ErrCode code = kOk;
    WString key;
    WString details;
  } first;
  const auto check = [&](CSettingsEntry* entry) {
    if (Set_HoldsTakenValue(*entry)) return;
    ErrCode code = kErrAppSettingRefused;
    WString details;
    if (entry->Key() == kKeyDocumentCompressionColorJpegQuality && !entry->IsUnread()) {
      code = kErrAppJpegQualityRange;
    } else {
      // Named as an options file names it, and why, in the sentence of every door.
      const WString why = entry->IsUnread()           ? WString(kKeptUnreadText)
                          : entry->HoldsRefusedText() ? WString(kTypedNoNumberText)
                                                      : Set_DescribeTaken(entry->Row());
      details = Set_DescribeBadValue(Set_NameAsKey(entry->Key()), why);
    }
    if (entry->IsUnread()) {
      entry->MarkUnread(false);
      code = kErrAppKeptSettingUnread;
    }
    Fail(listener, code, entry->Key(), details);
    if (std::exchange(taken, false)) first = {code, WString(entry->Key()), std::move(details)};
  };
  for (CSettingsEntry* entry : settings_.FindGroup({})) check(entry);
  // A run without the window starts from the default settings, and reads none that it keeps.
  if (listener.IsInteractive()) {
    for (CSettingsEntry* entry : App_GetSettings().FindGroup(kGlobalSettingsGroup)) check(entry);
    // A text typed in a field that edits a record, and is no number, is named by its field.
    for (const CRefusedFieldTexts::Refusal& refused : App_GetRefusedFieldTexts().All()) {
      const WString why = Set_DescribeBadValue(W("The text typed"), kTypedNoNumberText);
      Fail(listener, kErrAppSettingRefused, refused.field, why);
      if (std::exchange(taken, false)) first = {kErrAppSettingRefused, refused.field, why};
    }
  }
  // After every refusal is told, as one told outcome is not told again.
  if (!taken) OnSettingRefused(listener, first.code, first.key, first.details);
  return taken;
}

void CWizardTool::FailForRoom(CStageListener& listener) {
  if (FailForFaultAlone(listener)) return;
  // The first settings at fault alone: the checks after it would read them as they stand, where an
  // options file's refusal gives them their defaults.
  std::vector<WStringView> named;
  Set_CheckContentRoom(Settings(), [&](std::span<const WStringView> keys, RoomFault fault) {
    const bool no_room = fault == RoomFault::kNoRoom;
    if (!no_room || !named.empty()) return no_room;
    named.assign(keys.begin(), keys.end());
    return true;
  });
  if (named.empty()) return FailAloud(listener, kErrAppNoRoomOnPage);
  for (const WStringView key : named) Fail(listener, kErrAppNoRoomOnPage, key);
}

bool CWizardTool::FailForFaultAlone(CStageListener& listener) {
  // A run without the window holds what its options file gave, which refused these with their
  // defaults; a default at fault there is left to the layout, which names what it did instead.
  if (!listener.IsInteractive()) return false;
  // Only the first fault is asked about: the checks after it read the settings as they stand.
  bool first = true;
  std::optional<RoomFault> alone;
  WStringView key;
  Set_CheckContentRoom(Settings(), [&](std::span<const WStringView> keys, RoomFault fault) {
    if (std::exchange(first, false) && fault != RoomFault::kNoRoom) {
      alone = fault;
      // The edges of a box are named together, as an options file gives them.
      key = keys.size() == 1 ? keys.front() : keys.front().substr(0, keys.front().rfind('.'));
    }
    return true;
  });
  if (!alone) return false;
  Fail(listener, kErrAppSettingRefused, key,
       Set_DescribeBadValue(Set_NameAsKey(key), Set_DescribeRoomFault(*alone)));
  return true;
}

void CWizardTool::MarkProcessed() { state_ = kToolProcessed; }

void CWizardTool::SkipInput(WStringView path) {
  ++skipped_inputs_;
  skipped_paths_.insert(Path_Key(path));
}

void CWizardTool::MarkTaken(WStringView path) { taken_inputs_.insert(Path_Key(path)); }

bool CWizardTool::WasSkipped(WStringView path) const {
  return skipped_paths_.contains(Path_Key(path));
}

void CWizardTool::Fail(CStageListener& listener, ErrCode code, WStringView subject,
                       WStringView details) {
  failed_ = true;
  listener.ReportFailure(code, subject, details);
  if (!subject.empty() && std::ranges::find(failed_inputs_, subject) == failed_inputs_.end() &&
      IsInput(subject)) {
    failed_inputs_.emplace_back(subject);
  }
  if (IsRightsRefusal(code) && IsInput(subject)) refused_inputs_.insert(Path_Key(subject));
}

// A file that gathers the sources and lacks one of them is not what was asked for, though it is
// what could be made.
void CWizardTool::ReportMissingSources(CStageListener& listener, bool done,
                                       std::span<const WString> missing) const {
  if (!GathersSources() || missing.empty()) return;
  std::vector<WString> written;
  for (const ItemPtr& result : App_GetSecondFileList()) {
    if (const auto* file = result->As<CMappedFileNode>()) written.push_back(file->path.Path());
  }
  // What sends the files writes none.
  const bool sent = written.empty() && done;
  if (sent) written.emplace_back(info_.internal_name);
  for (const WString& result : written) {
    for (const WString& source : missing) {
      const WString key = Path_Key(source);
      const WStringView format = sent                          ? kSentWithout
                                 : taken_inputs_.contains(key) ? kWrittenWithFewer
                                                               : kWrittenWithout;
      listener.ReportFailureText(
          Str_Format(format, result, source, WhyMissing(source, refused_inputs_.contains(key))));
    }
  }
}

void CWizardTool::AddResult(CStageListener& listener, WStringView path) {
  const auto [found, added] = results_by_path_.try_emplace(Path_Key(path), nullptr);
  if (added) written_.emplace_back(path);
  CItemNode*& result = found->second;
  // Only a window shows the size and the times.
  if (!result) result = App_GetSecondFileList().AddPath(path, listener.IsInteractive());
  if (result) listener.OnItemAdded(*result);
}

bool CWizardTool::HasResult(WStringView path) const {
  return results_by_path_.contains(Path_Key(path));
}

WString Tool_DescribePagesPastEnd(const CPageRangeList& pages, WStringView shown_path) {
  std::vector<PageSpan> past = pages.GetSelection().SpansPastEnd(pages.GetPageCount());
  if (past.empty()) return {};
  const bool one = past.size() == 1 && past[0].first == past[0].last;
  CPageSelection missing(PageRangeKind::kExactly);
  missing.SetRanges(std::move(past));
  return Str_Format(one ? W("%s, page %s") : W("%s, pages %s"), shown_path, missing.Format());
}

WString Tool_DescribeMadeFrom(std::span<const WString> sources) {
  WString names;
  for (const WString& source : sources) {
    if (source.empty()) continue;
    if (!names.empty()) names += W(", ");
    names += Path_FileName(source);
  }
  return names.empty() ? WString() : Str_Format(Lang_TranslateFormat(W("Made from %s.")), names);
}
