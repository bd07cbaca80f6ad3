#pragma once

#include "converter/preferences.h"
#include "ui/dialog.h"

// Asks for a folder of language files and one of its languages. Ends with IDOK only when the choice
// differs from the present one.
class CLangDlg final : public CDialog {
 public:
  explicit CLangDlg(const LanguageChoice& present);

  const LanguageChoice& Choice() const { return choice_; }

 private:
  void OnInit() override;
  bool OnCommand(int id, int code) override;
  void FillLanguages();
  void OnBrowse();
  void OnSelect();

  const LanguageChoice present_;
  LanguageChoice choice_;
};
