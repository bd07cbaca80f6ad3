#pragma once

#include "tools-app/panels/option_panel.h"

// Switches watermarks and page numbers on, and leads to their set-up.
class CDecorationsPanel final : public COptionPanel {
 public:
  struct Changes {
    bool watermarks = false;
    bool numbering = false;
  };

  explicit CDecorationsPanel(CSettingsTree& settings);

  void Load() override;
  bool Save() override;

 private:
  void InitControls() override;
  void UpdateControls() override;
  void OnEdited(int id) override;
  void BindSwitch(int id, WStringView key, bool* changed);

  Changes pending_;
};
