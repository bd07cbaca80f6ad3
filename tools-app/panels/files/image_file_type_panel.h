#pragma once

#include "imaging/dialogs/iqv_options_pane.h"
#include "tools-app/panels/binding/bound_dialog.h"

// Chooses the file format of extracted images, and that format's options.
class CImageFileTypePanel final : public CBoundDialog {
 public:
  explicit CImageFileTypePanel(bool multi_page);

  // Shows a page's format and options. The page is not owned, and is what StoreOptions writes to.
  void Update(CImagePage* option_set);
  void StoreOptions();
  void Retranslate() override;

 private:
  void InitControls() override;
  void UpdateControls() override;
  void OnEdited(int id) override;
  void FillFormats();
  void OnFormatChanged();

  const bool multi_page_;
  CImagePage* option_set_ = nullptr;
  CFormatOptionsPane pane_;
};
