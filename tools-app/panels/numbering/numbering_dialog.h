#pragma once

#include "tools-app/controls/previews/layout_preview.h"
#include "tools-app/panels/live/live_dialog.h"
#include "tools-app/panels/live/preview_pages.h"

// What the numbering set-up and its corrections dialog both work on.
struct NumberingDraft {
  explicit NumberingDraft(const CSettingsTree& settings) : pages(settings) {}

  CNumberingSettings numbering;
  CPreviewPages pages;
  int page_number = 1;  // of the preview
  int unit = CLiveDialog::kMillimetres;
};

// A dialog that shows the number on a page of the user's choice.
class CNumberingDialog : public CLiveDialog {
 protected:
  CNumberingDialog(int template_id, NumberingDraft& draft)
      : CLiveDialog(template_id), draft_(draft), numbering_(draft.numbering) {}

  void BindPagePreview();
  void RefreshPreview() override;

  NumberingDraft& draft_;
  CNumberingSettings& numbering_;

 private:
  CLayoutPreview layout_;
};

// The offsets and the correction rectangle. The draft keeps the edits only where it ends on OK.
void Ui_RunNumberingCorrections(NumberingDraft& draft);
