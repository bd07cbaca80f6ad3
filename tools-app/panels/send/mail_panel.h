#pragma once

#include "tools-app/panels/option_panel.h"
#include "tools-app/panels/send/driver_accounts.h"

// The message that carries the files and, for direct sending, the SMTP server.
class CMailPanel final : public COptionPanel {
 public:
  explicit CMailPanel(CSettingsTree& settings);

  void Load() override;
  void ShowMode(bool smtp);

 private:
  void InitControls() override;
  void UpdateControls() override;
  bool OnCommand(int id, int code) override;
  void FillServerFields();

  std::vector<DriverMailAccount> accounts_;
};
