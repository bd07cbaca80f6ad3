#pragma once

#include <memory>
#include <span>
#include <unordered_set>

#include "tools-app/model/items/document_item.h"
#include "tools-app/model/items/file_item_list.h"
#include "tools-app/settings/settings_tree.h"
#include "tools-app/tools/stage_listener.h"

// Stored in the settings.
enum class ToolId {
  kSelectWizard = 256,
  kImagesToPdf = 258,
  kTextToPdf = 259,
  kScanToPdf = 260,
  kSendFiles = 261,
  kEditBookmarks = 262,
  kSplitMerge = 264,
  kPagesSetup = 265,
  kOptimizePdf = 266,
  kExtractPages = 267,
  kImagesFromPdf = 268,
  kTextFromPdf = 269,
  kAddHyperlink = 270,
};

// The groups of the tool-selection page. The selection tool shows neither the page-title bar nor
// the navigation bar, and cannot run from the command line.
enum class ToolGroup {
  kCreatesPdf = 0x100,
  kReadsPdf = 0x200,
  kOther = 0x400,
  kSelection = 0x8000
};

// Pages mark what has changed since the targets were built.
enum ToolState : uint32_t {
  kToolInputsChanged = 0x1,
  kToolOptionsChanged = 0x2,
  kToolGroupingChanged = 0x10,
  kToolProcessed = 0x20,
  kToolTargetsEdited = 0x40,
};

// The parts of a document that a tool reads and writes back.
enum DocumentParts : uint32_t {
  kPartSettings = 0x7,  // viewer settings, security and information
  kPartStructure = 0x8,
  kPartBookmarks = 0x10,
  kPartContent = 0x80,  // writing only: build the document from its pages
};

// The texts are English.
struct ToolInfo {
  static constexpr uint32_t kDefaultIcon = 0x80;

  ToolId id;
  WStringView internal_name;  // on the command line and in the registry
  ToolGroup group;
  WStringView caption;
  WStringView description = {};
  WStringView header_text = {};
  uint32_t icon = kDefaultIcon;  // a resource id
};

// The base of the tools. A run is three stages, on one thread at a time: Open reads the inputs
// into sources, Process builds targets, and Save writes them.
class CWizardTool {
 public:
  virtual ~CWizardTool();

  const ToolInfo& Info() const { return info_; }
  CSettingsTree& Settings() { return settings_; }
  const CSettingsTree& Settings() const { return settings_; }
  CDocumentList& Sources() { return sources_; }
  CDocumentList& Targets() { return targets_; }
  virtual size_t GetTargetCount() const { return targets_.size(); }
  // The macros that the name template may use.
  virtual uint32_t GetNameMacroMask() const;
  // Whether, as the settings stand, each file that it writes is made of all the sources together.
  virtual bool GathersSources() const { return false; }
  // A run from the command line has no pages to choose or arrange with. Before it starts: a code
  // that refuses it, when the tool could do nothing of its job; `names_inputs` tells whether the
  // line names any input.
  virtual ErrCode CheckUnattended(bool /*names_inputs*/) const { return kOk; }
  // As such a run starts: what the tool does instead of what only its pages would have it do.
  virtual void WarnUnattended(CStageListener& /*listener*/) {}
  // Whether the files written keep the protection of their source as it is, the settings of the
  // protection being those shown for it and untouched.
  virtual bool KeepsSourceProtection() { return false; }
  // Whether what this tool writes may be offered to the other as its input.
  bool PassesResultsTo(const CWizardTool& other) const;

  uint32_t State() const { return state_; }
  uint32_t MarkState(uint32_t bits) {
    if (bits & kToolTargetsEdited) {
      hand_edited_ = true;
      OnHandEdits();
    }
    return state_ |= bits;
  }
  // Edits that only a Save stage writes, made since the last one that wrote everything.
  void NoteUnwrittenEdits() { unwritten_edits_ = true; }
  bool HasUnwrittenEdits() const { return unwritten_edits_; }
  // Whether the user has rearranged the targets since they were built.
  bool HasHandEdits() const { return hand_edited_; }
  void ForgetUnwrittenEdits() { unwritten_edits_ = false; }

  // When it becomes, and ceases to be, the tool that the window shows. The results of the last
  // run become the inputs.
  virtual void Activate();
  virtual void Deactivate();

  // Stores the settings for the next session. Hold a CSettingsLock meanwhile.
  virtual void SaveSettings();

  // The pages that show the sources open them again once the user goes back to them after a run,
  // which lets go of them. A source that has changed meanwhile stays closed for the next run to
  // name.
  virtual void TakeUpSources(CStageListener& /*listener*/) {}

  // All three stages, for the command line. False when anything at all failed.
  bool Run(CStageListener& listener);
  // One stage each, for the window's worker thread. False when the wizard cannot go on.
  bool RunOpenStage(CStageListener& listener);
  bool RunProcessStage(CStageListener& listener);
  bool RunSaveStage(CStageListener& listener);

  // For the stages and their helpers. A failure is reported and fails the run, which goes on.
  void Fail(CStageListener& listener, ErrCode code, WStringView subject = {},
            WStringView details = {});
  // For what the user is to hear of although the run succeeds.
  void Warn(CStageListener& listener, ErrCode code, WStringView subject = {},
            WStringView details = {}) {
    listener.ReportWarning(code, subject, details);
  }
  // For content that finds no room on its page: the settings that leave none are named, found by
  // the rule by which an options file refuses their keys and in its sentence, among the outcomes;
  // where none of them is at fault the failure is shown alone.
  void FailForRoom(CStageListener& listener);
  // For settings that the same rule refuses on their own, as a page box upside down or an indent
  // as wide as a column, which the content may well fit beside: the first is named in the options
  // file's sentence and fails the window's run. False where none is, where settings that leave
  // no room come first, or in a run without the window.
  bool FailForFaultAlone(CStageListener& listener);
  // For a failure that the user has not been asked about: it is shown too.
  void FailAloud(CStageListener& listener, ErrCode code, WStringView subject = {},
                 WStringView details = {}) {
    listener.AskError(code, StageButtons::kOk, subject, details);
    Fail(listener, code, subject, details);
  }
  // Lists a written file among the results, once.
  void AddResult(CStageListener& listener, WStringView path);
  // Whether the Save stage that runs, or ran last, wrote the file.
  bool HasResult(WStringView path) const;
  // The files that it wrote, in the order written.
  const std::vector<WString>& Written() const { return written_; }
  // Says of each file written that gathers the sources that it lacks these. With no file written
  // by a run that succeeded, the files were sent.
  void ReportMissingSources(CStageListener& listener, bool done,
                            std::span<const WString> missing) const;
  // The inputs that the last Save stage could not read, in the order that they were named.
  const std::vector<WString>& FailedInputs() const { return failed_inputs_; }
  // Something of the input went into a file: where it is given more than once and one of them
  // could not be read, the file holds it all the same.
  void MarkTaken(WStringView path);
  // Inputs that the last pass over the input list left out, for the user to hear of.
  int SkippedInputs() const { return skipped_inputs_; }
  // Whether the user has been told, since the run began, that the file is left out.
  bool WasSkipped(WStringView path) const;
  // Whether the user stopped the last stage that ran: what it wrote is all that the run wrote.
  bool WasCancelled() const { return cancelled_; }

 protected:
  // Registers the groups of settings.
  CWizardTool(const ToolInfo& info, std::initializer_list<WStringView> settings_groups);

  // What became of the files that the targets were built from, since they were read.
  enum class InputCheck {
    kCurrent,
    kChanged,  // the Open stage reads them again, and Process builds the targets anew
    kStop,     // the user has been told what stops the run
  };

  virtual bool Open(CStageListener&) { return false; }
  // Each run looks at the files again: nothing read from them is reused once they have changed,
  // and an input left out before is tried once more.
  virtual InputCheck CheckInputs(CStageListener&) { return InputCheck::kCurrent; }
  virtual bool Process(CStageListener&) { return true; }
  virtual bool Save(CStageListener&) { return true; }
  // The first setting that stops the run before Save, once the failure is told as for any run: a
  // tool whose page shows the outcome of its Save shows this one there.
  virtual void OnSettingRefused(CStageListener& /*listener*/, ErrCode /*code*/, WStringView /*key*/,
                                WStringView /*details*/) {}
  // Once a run has ended, nothing shows the sources until the user goes back to them.
  virtual void LetGoOfSources(CStageListener& /*listener*/) {}

  // Whether Process has to build the targets anew, and its word that it has.
  bool NeedsRebuild() const { return (state_ & (kToolInputsChanged | kToolGroupingChanged)) != 0; }
  void MarkProcessed();
  void MarkSaved() { state_ = 0; }
  // A pass over the input list begins, and leaves one out.
  void ForgetSkippedInputs() { skipped_inputs_ = 0; }
  void SkipInput(WStringView path);
  void ForgetHandEdits() { hand_edited_ = false; }
  // The user rearranged the targets, which from now on rest on what the sources hold.
  virtual void OnHandEdits() {}

 private:
  template <typename Stage>
  bool RunStage(CStageListener& listener, Stage stage);
  void ClearDocuments();
  bool ProcessCurrentInputs(CStageListener& listener);
  // Fails the run with each setting that holds a value that its rule refuses.
  bool CheckSettings(CStageListener& listener);

  const ToolInfo info_;
  CSettingsTree settings_;
  CDocumentList sources_;
  CDocumentList targets_;
  uint32_t state_ = 0;
  bool failed_ = false;
  bool cancelled_ = false;
  int skipped_inputs_ = 0;
  bool hand_edited_ = false;
  bool unwritten_edits_ = false;
  // By Path_Key. Emptied when an Open stage begins and when a run ends: the next run asks again.
  std::unordered_set<WString> skipped_paths_;
  // The inputs that a failure named since the Open stage began, as it named them.
  std::vector<WString> failed_inputs_;
  // Of those, the ones refused for a right that their owners withhold, by Path_Key: they were
  // read.
  std::unordered_set<WString> refused_inputs_;
  // By Path_Key, as MarkTaken was told of them since the Open stage began.
  std::unordered_set<WString> taken_inputs_;
  std::unordered_map<WString, CItemNode*> results_by_path_;
  std::vector<WString> written_;
};

// The pages of a range that a file read again no longer holds, as "<path>, pages 2-3"; empty
// when it holds them all.
WString Tool_DescribePagesPastEnd(const CPageRangeList& pages, WStringView shown_path);
// The sources of a file, by their names, for a failure to write it: "Made from a.pdf, b.pdf.".
WString Tool_DescribeMadeFrom(std::span<const WString> sources);
