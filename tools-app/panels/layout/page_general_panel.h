#pragma once

#include "tools-app/controls/previews/layout_preview.h"
#include "tools-app/panels/layout/paper_panel.h"

// The size, orientation and margins of new pages, and the unit in which lengths are shown.
class CPageGeneralPanel final : public CPaperPanel {
 public:
  explicit CPageGeneralPanel(CSettingsTree& settings);

  void Load() override;
  // A change of the unit alone does not count.
  bool Save() override;

 private:
  void InitControls() override;
  void OnPageEdited() override { preview_.SetPage(page_); }

  CLayoutPreview preview_;
};
