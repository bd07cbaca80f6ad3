#pragma once

#include "tools-app/controls/prompts/file_question_dialog.h"

// "Confirm File Replace". Without `offer_all` it answers only IDYES or IDNO, and Escape does
// nothing; with it also IDCANCEL (Escape too), IDC_YES_TO_ALL, IDC_NO_TO_ALL, IDC_AUTOMATIC and
// IDC_SAVE_AS.
class CReplaceDialog : public CFileQuestionDialog {
 public:
  CReplaceDialog(std::wstring path, bool offer_all)
      : CFileQuestionDialog(IDD_REPLACE, std::move(path)), offer_all_(offer_all) {}

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;

 private:
  void ReduceToYesNo();

  bool offer_all_;
};
