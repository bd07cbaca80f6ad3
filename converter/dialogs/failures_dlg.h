#pragma once

#include "base/types.h"
#include "ui/dialog.h"

// The report of the documents that could not be converted: a list that scrolls inside a dialog
// that fits a small screen, however many documents it names.
class CFailuresDlg final : public CDialog {
 public:
  // The list is translated, one document a line.
  explicit CFailuresDlg(WString list);

 private:
  void OnInit() override;

  const WString list_;
};
