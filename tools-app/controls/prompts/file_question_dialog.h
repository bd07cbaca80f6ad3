#pragma once

#include "resources/pdfkorrin3/prompts.h"
#include "tools-app/controls/basic/app_dialog.h"

// A question about a file that is to be written. After IDC_SAVE_AS, Path is the name chosen.
class CFileQuestionDialog : public CAppDialog {
 public:
  const std::wstring& Path() const { return path_; }

 protected:
  CFileQuestionDialog(int template_id, std::wstring path)
      : CAppDialog(template_id), path_(std::move(path)) {}
  // Every button ends the dialog with its id.
  bool OnCommand(int id, int code) override;

 private:
  std::wstring path_;
};
