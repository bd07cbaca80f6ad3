#pragma once

#include "tools-app/model/records/image_extraction_settings.h"
#include "tools-app/panels/files/image_file_type_panel.h"
#include "tools-app/panels/option_panel.h"

// The file formats of extracted images, for single pictures and for files of several, side by side.
class CImageSaveTypePanel final : public COptionPanel {
 public:
  explicit CImageSaveTypePanel(CSettingsTree& settings);

  void Load() override;
  bool Save() override;
  void Retranslate() override;

 private:
  void InitControls() override;

  ImageExtractionSettings record_;
  CImageFileTypePanel single_page_{false};
  CImageFileTypePanel multi_page_{true};
};
