#pragma once

#include "tools-app/panels/option_panel.h"

// The FTP server that files are uploaded to.
class CFtpPanel final : public COptionPanel {
 public:
  explicit CFtpPanel(CSettingsTree& settings);

 private:
  void InitControls() override;
};
