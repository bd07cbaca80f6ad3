#include "tools-app/controls/prompts/password_dialog.h"

#include "base/win/resource.h"
#include "resources/pdfkorrin3/prompts.h"
#include "ui/translation.h"

namespace {

constexpr std::wstring_view kRefusal = L"The password was not accepted. Try again:";
constexpr std::wstring_view kOwnerDetail = L"'%s'\nallows %s only with its Owner Password.";
constexpr std::wstring_view kOwnerPrompt = L"Please enter the Document Owner Password:";
constexpr std::wstring_view kPfxQuestion =
    L"The Personal Information Exchange(PFX) Storage:\n'%s'\nRequires a valid Password to Open:";

}  // namespace

CPasswordDialog::CPasswordDialog(std::wstring name, Subject subject)
    : CAppDialog(subject == Subject::kDocument ? IDD_PASSWORD : IDD_PFX_PASSWORD),
      name_(std::move(name)),
      subject_(subject) {}

void CPasswordDialog::OnInit() {
  const bool document = subject_ == Subject::kDocument;
  SetText(Ui_Format(L"%s:  Enter Password", Str_LoadString(IDS_PROGRAM_TITLE)));
  Picture().SetIcon(document ? IDI_PASSWORD : IDI_CERTIFICATE_PASSWORD);
  const std::wstring refusal = Ui_Translate(kRefusal);
  if (document && !owner_reason_.empty()) {
    Item(IDC_PROMPT_DETAIL).SetText(Ui_Format(kOwnerDetail, name_, Ui_Translate(owner_reason_)));
    Item(IDC_PROMPT).SetText(refused_ ? refusal : Ui_Translate(kOwnerPrompt));
    return;
  }
  if (document) {
    Item(IDC_PROMPT_DETAIL).SetText(Ui_Format(L"The document:\n'%s'\nis protected.", name_));
    if (refused_) Item(IDC_PROMPT).SetText(refusal);
    return;
  }
  // This template has no prompt line of its own: the refusal takes the place of the last line.
  // Otherwise the text is translated whole, as language files hold it.
  Item(IDC_PROMPT_DETAIL)
      .SetText(refused_ ? Ui_Format(L"The Personal Information Exchange(PFX) Storage:\n'%s'\n%s",
                                    name_, refusal)
                        : Ui_Format(kPfxQuestion, name_));
}

bool CPasswordDialog::OnCommand(int id, int code) {
  if (id == IDOK) password_ = Item(IDC_PASSWORD).Text();
  return CAppDialog::OnCommand(id, code);
}
