#pragma once

#include "tools-app/model/records/document_options.h"
#include "tools-app/panels/option_panel.h"

// The PDF version, and what a viewer shows when it opens the document.
class CViewerPrefsPanel final : public COptionPanel {
 public:
  explicit CViewerPrefsPanel(CSettingsTree& settings);

  void Load() override;
  bool Save() override;

 private:
  void InitControls() override;
  void UpdateControls() override;

  CDocumentOptions options_;
};
