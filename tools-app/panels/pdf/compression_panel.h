#pragma once

#include "tools-app/model/records/document_options.h"
#include "tools-app/panels/option_panel.h"

// Which streams are compressed, and how each class of images is.
class CCompressionPanel final : public COptionPanel {
 public:
  explicit CCompressionPanel(CSettingsTree& settings);

  void Load() override;
  bool Save() override;

 private:
  void InitControls() override;
  void UpdateControls() override;
  void BindImageClass(int box_id, int list_id, uint32_t* method, std::vector<ChoiceRow> rows);

  CDocumentOptions options_;
};
