#include "tools-app/controls/prompts/password_dialog.h"

#include "base/win/resource.h"
#include "resources/pdfkorrin3/prompts.h"
#include "ui/translation.h"

CPasswordDialog::CPasswordDialog(std::wstring name, Subject subject)
    : CAppDialog(subject == Subject::kDocument ? IDD_PASSWORD : IDD_PFX_PASSWORD),
      name_(std::move(name)),
      subject_(subject) {}

void CPasswordDialog::OnInit() {
  const bool document = subject_ == Subject::kDocument;
  SetText(Ui_Format(L"%s:  Enter Password", Str_LoadString(IDS_PROGRAM_TITLE)));
  Picture().SetIcon(document ? IDI_PASSWORD : IDI_CERTIFICATE_PASSWORD);
  Item(IDC_PROMPT_DETAIL)
      .SetText(Ui_Format(document ? L"The document:\n'%s'\nis protected."
                                  : L"The Personal Information Exchange(PFX) Storage:\n'%s'\n"
                                    L"Requires a valid Password to Open:",
                         name_));
  if (refused_ && document)
    Item(IDC_PROMPT).SetText(Ui_Translate(L"The password was not accepted. Try again:"));
}

bool CPasswordDialog::OnCommand(int id, int code) {
  if (id == IDOK) password_ = Item(IDC_PASSWORD).Text();
  return CAppDialog::OnCommand(id, code);
}
