#include "tools-app/controls/prompts/find_dialog.h"

#include "resources/pdfkorrin3/prompts.h"
#include "ui/translation.h"

namespace {

std::wstring last_search_text;

}  // namespace

CFindDialog::CFindDialog(Search search) : CAppDialog(IDD_FIND), search_(std::move(search)) {}

void CFindDialog::OnInit() {
  animation_.CreateChild(window_, Rect_Moved(CWaitAnimation::kUsualBounds, -6, -4));
  animation_.SetAlwaysShow(true);
  Item(IDC_FIND_TEXT).SetText(last_search_text);
  UpdateButton();
}

void CFindDialog::UpdateButton() {
  Item(IDOK).Enable(!Item(IDC_FIND_TEXT).Text().empty());
  Item(IDOK).SetText(Ui_Translate(restart_ ? L"Find" : L"Find Next"));
}

void CFindDialog::Find() {
  std::wstring pattern = last_search_text;
  if (pattern.empty()) return;
  if (!pattern.starts_with(L'*')) pattern.insert(0, 1, L'*');
  if (!pattern.ends_with(L'*')) pattern += L'*';
  animation_.Start();
  restart_ = !search_(pattern, restart_);
  animation_.Stop();
  UpdateButton();
}

bool CFindDialog::OnCommand(int id, int code) {
  if (id == IDC_FIND_TEXT && code == EN_UPDATE) {
    restart_ = true;
    UpdateButton();
  }
  if (id == IDOK || id == IDCANCEL) last_search_text = Item(IDC_FIND_TEXT).Text();
  if (id == IDOK) Find();
  if (id == IDCANCEL) End(id);
  return true;
}
