#include "tools-app/controls/prompts/file_question_dialog.h"

#include "ui/file_dialog.h"

bool CFileQuestionDialog::OnCommand(int id, int code) {
  if (code != BN_CLICKED || !Item(id)) return true;
  if (id == IDC_SAVE_AS) {
    std::wstring chosen = Ui_AskSaveAs(path_, window_);
    if (chosen.empty()) return true;
    path_ = std::move(chosen);
  }
  End(id);
  return true;
}
