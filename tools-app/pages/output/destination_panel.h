#pragma once

#include "tools-app/panels/option_panel.h"

// The folder and the name template of a tool's files. Sends kPanelRecordEdited after every edit.
class CDestinationPanel final : public COptionPanel {
 public:
  CDestinationPanel(CSettingsTree& settings, uint32_t allowed_macros);

  // Makes a relative folder absolute.
  bool Save() override;
  bool HasDestination() const;
  // Saves, and creates the folder when it is missing. Tells the user what is wrong with it.
  bool CheckDestination();
  void SelectFolderText() const;

 private:
  void InitControls() override;
  void UpdateControls() override;
  bool OnCommand(int id, int code) override;
  void Browse();

  uint32_t allowed_macros_;
};
