#include "tools-app/controls/prompts/write_error_dialog.h"

#include "tools-app/settings/app_util.h"
#include "ui/translation.h"

void CWriteErrorDialog::OnInit() {
  Picture(IDC_PROMPT_ICON).SetIcon(IDI_BOX_ERROR, 32);
  Item(IDC_PROMPT_HEADLINE).SetText(Ui_Format(L"Couldn't write file '%s':", Path()));
  const std::wstring reason = App_GetErrorText(code_);
  Item(IDC_PROMPT_DETAIL).SetText(reason.empty() ? Ui_Translate(L"Unknown error") : reason);
}
