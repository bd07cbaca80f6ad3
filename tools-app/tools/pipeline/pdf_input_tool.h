#pragma once

#include <unordered_map>

#include "base/crypto/pdf_security.h"
#include "tools-app/tools/wizard_tool.h"

// A tool whose inputs are PDF files. Its Open stage makes a source of each.
class CPdfInputTool : public CWizardTool {
 public:
  // The options for a source that is written again. What the options file or the user chose wins;
  // everything else stays the source's own.
  CDocumentOptions GetOptionsFor(const CDocumentItem& source);
  // A password that came from a source serves the run only: what is stored in its place is what
  // the settings held before.
  void SaveSettings() override;
  bool KeepsSourceProtection() override;

 protected:
  CPdfInputTool(const ToolInfo& info, std::initializer_list<WStringView> settings_groups,
                uint32_t read_parts)
      : CWizardTool(info, settings_groups), read_parts_(read_parts) {}

  bool Open(CStageListener& listener) override;
  // PdfRights that the job needs of every source, in the window or in a run; what a save needs
  // beyond them it asks for itself.
  virtual uint32_t RightsNeeded(bool /*is_interactive*/) const { return 0; }
  InputCheck CheckInputs(CStageListener& listener) override;
  // Whether the sources carry the user's work, which reading them again would undo.
  virtual bool SourcesHoldEdits() const { return HasHandEdits(); }
  // Whether each target is a source written again, so that the others are still written when one
  // of them has changed; targets arranged by hand of the pages of several sources are not.
  virtual bool WritesEachSourceApart() const { return false; }
  // Whether the pages show the settings of the source that was read last.
  virtual bool TakesSourceSettings() const { return false; }
  // Whether they show its protection too: only a tool that writes the source again can keep it.
  virtual bool TakesSourceSecurity() const { return TakesSourceSettings(); }
  // Whether its pages in the window read what only the open files hold, such as the pictures of
  // their pages or their bookmarks: there the sources stay open.
  virtual bool ShowsOpenSources() const { return false; }
  // One target for each source: the source itself, with GetOptionsFor.
  void PrepareOutputList();
  // For a run without the window, of a tool that makes new files: the information and viewer
  // settings that the options file leaves unset are those of the source of the target's first page.
  // They are worked out once a source of the run, in `kept`: a split makes thousands of targets.
  using KeptSourceSettings = std::unordered_map<const CDocumentItem*, CDocumentOptions>;
  void KeepUnsetSourceSettings(CDocumentItem& target, KeptSourceSettings* kept);
  // The entries of the information that a writer of the source of the first page added, and its
  // dates.
  static void KeepOwnInfoOfSource(CDocumentItem& target);
  // False when a range of the source names pages that its file, read again, no longer holds: they
  // are named, and nothing is made of the source.
  bool TakesRangeOf(CStageListener& listener, CDocumentItem& source);
  // Opens a source of the stage that it let go of. One written over since is read again whole
  // where no edit rests on it, as at the start of the stage, where it would be named as changed and
  // then read again by the stage that checks the inputs.
  ErrCode OpenAgain(CStageListener& listener, CDocumentItem& document);

 private:
  // False when the stage is to stop.
  bool OpenSource(CStageListener& listener, CDocumentItem& document);
  ErrCode ReadDocument(CStageListener& listener, CDocumentItem& document) const;
  void ShowSourceSettings(const CDocumentOptions& options);
  void Forget(CStageListener& listener, CDocumentItem& document);
  static void ReturnToOwnFile(CDocumentItem& document);
  void LetGoOfSources(CStageListener& listener) override;
  void OnHandEdits() override;

 public:
  void TakeUpSources(CStageListener& listener) override;

 private:
  bool IsChosen(const CSettingsEntry& entry) const;
  CDocumentOptions KeptSettingsOf(const CDocumentOptions& own) const;

  uint32_t read_parts_;
  // A run reads changed sources again: the settings that the pages show stay the user's.
  bool rereading_ = false;
  // The document settings as they were when the source's had been put in.
  std::unique_ptr<CSettingsTree> shown_settings_;
  // The passwords as they were before the first source's were put in.
  std::vector<CSettingsEntry> own_passwords_;
};

// The same, of the pages of a source.
WString Tool_DescribePagesPastEnd(CDocumentItem& source);
