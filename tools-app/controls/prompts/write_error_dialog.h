#pragma once

#include "base/error.h"
#include "tools-app/controls/prompts/file_question_dialog.h"

// "Error Writing File". It answers IDABORT, IDRETRY, IDIGNORE or IDC_SAVE_AS; Escape does nothing.
class CWriteErrorDialog : public CFileQuestionDialog {
 public:
  CWriteErrorDialog(std::wstring path, ErrCode code)
      : CFileQuestionDialog(IDD_WRITE_ERROR, std::move(path)), code_(code) {}

 protected:
  void OnInit() override;

 private:
  ErrCode code_;
};
