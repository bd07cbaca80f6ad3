#pragma once

#include "tools-app/panels/option_panel.h"

// The web form that files are posted to, and the proxy on the way.
class CHttpPanel final : public COptionPanel {
 public:
  explicit CHttpPanel(CSettingsTree& settings);

 private:
  void InitControls() override;
  void UpdateControls() override;
};
