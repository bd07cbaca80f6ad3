#pragma once

#include "tools-app/controls/previews/layout_preview.h"
#include "tools-app/controls/previews/text_sample_preview.h"
#include "tools-app/panels/option_panel.h"

// How text files are laid out: columns, paragraphs, font and separator.
class CTextFormatPanel final : public COptionPanel {
 public:
  explicit CTextFormatPanel(CSettingsTree& settings);

  void Load() override;
  bool Save() override;

 private:
  void InitControls() override;
  void UpdateControls() override;
  void OnEdited(int id) override;
  void OnTimer(UINT_PTR id) override;
  void RefreshPreviews();

  CTextFormatSettings format_;
  CLayoutPreview layout_;
  CTextSamplePreview sample_;
};
