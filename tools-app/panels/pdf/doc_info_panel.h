#pragma once

#include "tools-app/panels/option_panel.h"

// The title, the author and the rest of the document information.
class CDocInfoPanel final : public COptionPanel {
 public:
  // Tools that create new documents have no producer to show.
  CDocInfoPanel(CSettingsTree& settings, bool show_producer);

 private:
  void InitControls() override;
  void UpdateControls() override;

  const bool show_producer_;
};
