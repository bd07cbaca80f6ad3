#pragma once

#include "tools-app/panels/binding/bound_dialog.h"

// Asks for the image file that becomes a page's thumbnail.
class CEditThumbnailDialog final : public CBoundDialog {
 public:
  explicit CEditThumbnailDialog(int page_index);

  WString file_name;
  bool scale = false;
  bool keep_aspect = false;

 private:
  void InitControls() override;
  void UpdateControls() override;
  void OnEdited(int id) override;

  const int page_index_;
};
