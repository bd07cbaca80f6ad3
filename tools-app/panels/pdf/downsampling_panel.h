#pragma once

#include "tools-app/model/records/graphics_settings.h"
#include "tools-app/panels/option_panel.h"

// Down-sampling and colour conversion of the images in the written files.
class CDownsamplingPanel final : public COptionPanel {
 public:
  explicit CDownsamplingPanel(CSettingsTree& settings);

  void Load() override;
  bool Save() override;

 private:
  void InitControls() override;
  void UpdateControls() override;

  GraphicsSettings graphics_;
};
