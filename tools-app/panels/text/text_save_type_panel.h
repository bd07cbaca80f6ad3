#pragma once

#include "tools-app/panels/option_panel.h"

// The file type of extracted text, with the encoding of plain text or the images of RTF and DOC.
class CTextSaveTypePanel final : public COptionPanel {
 public:
  explicit CTextSaveTypePanel(CSettingsTree& settings);

  bool Save() override;

 private:
  void InitControls() override;
  void UpdateControls() override;
  void OnEdited(int id) override;
  void BindEncoding();
  // A code page, or one of the kCodePageChoice values. Empty while none is chosen.
  std::optional<int32_t> ChosenEncoding() const;
  void SelectCodePage(int32_t encoding) const;

  bool images_changed_ = false;
};
