#pragma once

#include "tools-app/panels/binding/bound_dialog.h"
#include "tools-app/settings/settings_tree.h"

// What panels tell their parent, as a UiNotify.
inline constexpr int kPanelRecordEdited = -2101;
inline constexpr int kPanelSelectionChanged = -2102;  // of pages, or of the input file
inline constexpr int kPanelBrowseRequest = -2103;  // NotifyPhase::kCommand; non-zero takes it over

// A child dialog that edits one group of a tool's settings. Its page creates it with
// CreateModeless, loads it when it is shown and saves it when it is left. It starts hidden.
class COptionPanel : public CBoundDialog {
 public:
  COptionPanel(int template_id, CSettingsTree& settings)
      : CBoundDialog(template_id), settings_(settings) {}

  // These two serve a panel whose fields are bound to the settings themselves.
  virtual void Load() { ShowFields(); }
  // Returns whether a setting changed.
  virtual bool Save() { return fields_.Collect(); }
  // Whether the settings lack nothing that the panel requires, once saved.
  virtual bool IsComplete() const { return true; }
  // Says what is missing, with the focus on its field. The panel is loaded.
  virtual void ShowMissing() {}
  // Before IsComplete: whether the files keep their source's protection as it is, which asks
  // nothing of the rules for a new one.
  virtual void SetSourceProtectionKept(bool /*kept*/) {}

 protected:
  CSettingsEntry& Setting(WStringView key) const { return settings_.GetEntry(key); }

  CSettingsTree& settings_;
};
