#pragma once

#include "tools-app/panels/option_panel.h"

// The folder and the name template of a tool's files. Sends kPanelRecordEdited after every edit.
class CDestinationPanel final : public COptionPanel {
 public:
  // `tool` is the tool's name, as a refusal names it.
  CDestinationPanel(CSettingsTree& settings, uint32_t allowed_macros, std::wstring_view tool);

  // Makes a relative folder absolute.
  bool Save() override;
  bool HasDestination() const;
  // Saves, and creates the folder when it is missing. Tells the user what is wrong with the folder
  // or the name, which the command line would refuse alike.
  bool CheckDestination();
  // Of the field that CheckDestination found at fault.
  void SelectFaultyText() const;

 private:
  void InitControls() override;
  void UpdateControls() override;
  bool OnCommand(int id, int code) override;
  void Browse();
  bool CheckName() const;

  uint32_t allowed_macros_;
  std::wstring tool_;
  int faulty_field_ = 0;
};
