#pragma once

#include "tools-app/controls/previews/layout_preview.h"
#include "tools-app/panels/option_panel.h"

// The grid in which images are placed on a page, and how they are divided into documents.
class CImagesLayoutPanel final : public COptionPanel {
 public:
  explicit CImagesLayoutPanel(CSettingsTree& settings);

  void Load() override;
  bool Save() override;

 private:
  void InitControls() override;
  void UpdateControls() override;
  void OnEdited(int id) override;
  void OnTimer(UINT_PTR id) override;

  ImagesLayoutSettings layout_;
  CLayoutPreview preview_;
};
