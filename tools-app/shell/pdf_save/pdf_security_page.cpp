#include "tools-app/shell/pdf_save/pdf_security_page.h"

#include "base/text/pdf_encodings.h"
#include "resources/pdfkorrin3/pdf_save.h"
#include "tools-app/controls/prompts/ui_requests.h"
#include "tools-app/model/records/security_settings.h"
#include "tools-app/settings/app_errors.h"
#include "tools-app/settings/failure_report.h"
#include "tools-app/settings/keys.h"
#include "tools-app/settings/setting_places.h"

namespace {

constexpr int kLongestPassword = 32;

}  // namespace

CPdfSecurityPage::CPdfSecurityPage(CPdfWriterDocument* document)
    : CAppDialog(IDD_PDF_SECURITY),
      document_(document),
      permissions_40_(IDD_PDF_PERMISSIONS_40),
      permissions_128_(IDD_PDF_PERMISSIONS_128) {}

void CPdfSecurityPage::OnInit() {
  for (CAppDialog* panel : {&permissions_40_, &permissions_128_}) {
    panel->CreateModeless(window_);
    panel->SetBounds(Item(IDC_PDF_PERMISSIONS).Bounds());
  }
  PdfwSecurityState state;
  PDFW_GetSecurity(document_, &state);
  Item(IDC_PDF_ENCRYPT).SetChecked(state.encrypted);
  Combo(IDC_PDF_LEVEL)
      .Fill({L"40-bit RC4 (Acrobat 3.x, 4.x)", L"128-bit RC4 (Acrobat 5.x and above)"});
  Combo(IDC_PDF_LEVEL).Select(state.key_length == 128);
  ShowPassword(IDC_PDF_HAS_USER, IDC_PDF_USER, state.user_password);
  ShowPassword(IDC_PDF_HAS_OWNER, IDC_PDF_OWNER, state.owner_password);
  ShowPermissions(state.permissions);
  UpdateEnabling();
}

void CPdfSecurityPage::ShowPassword(int check_id, int edit_id, const std::string& password) {
  Item(check_id).SetChecked(!password.empty());
  Item(edit_id).Send(EM_LIMITTEXT, kLongestPassword);
  const PdfEncodingTable& characters = Pdf_GetEncodingTable(PdfEncoding::kPdfDoc);
  std::wstring text;
  for (const char byte : password) text.push_back(characters[static_cast<uint8_t>(byte)]);
  Item(edit_id).SetText(text);
}

std::optional<std::string> CPdfSecurityPage::Password(int check_id, int edit_id) const {
  return Item(check_id).IsChecked() ? Tool_PdfPasswordBytes(Item(edit_id).Text()) : std::string();
}

void CPdfSecurityPage::ShowPermissions(uint32_t bits) {
  permissions_40_.Item(IDC_PDF_PRINT).SetChecked(bits & kPdfwAllowPrint);
  permissions_40_.Item(IDC_PDF_MODIFY).SetChecked(bits & kPdfwAllowModify);
  permissions_40_.Item(IDC_PDF_COPY_40).SetChecked(bits & kPdfwAllowCopy);
  permissions_40_.Item(IDC_PDF_ANNOTATE).SetChecked(bits & kPdfwAllowAnnotate);

  const CComboBox changes = permissions_128_.Combo(IDC_PDF_CHANGES);
  changes.Fill({L"None ", L"Only Document Assembly", L"Only Form Field Fill-in or Signing",
                L"Comment Authoring, Form Field Fill-in or Signing",
                L"General Editing, Comment and Form Field Authoring"});
  changes.Select(static_cast<int>(PDFW_ChangesOf(bits)));
  const CComboBox printing = permissions_128_.Combo(IDC_PDF_PRINTING);
  printing.Fill({L"Not Allowed", L"Low Resolution", L"Fully Allowed"});
  printing.Select(static_cast<int>(PDFW_PrintingOf(bits)));
  permissions_128_.Item(IDC_PDF_COPY_128).SetChecked(bits & kPdfwAllowCopy);
  permissions_128_.Item(IDC_PDF_ACCESSIBILITY).SetChecked(bits & kPdfwAllowAccessibility);
}

bool CPdfSecurityPage::Is128Bit() const { return Combo(IDC_PDF_LEVEL).Selection() == 1; }

void CPdfSecurityPage::UpdateEnabling() {
  const bool encrypt = Item(IDC_PDF_ENCRYPT).IsChecked();
  EnableItems({IDC_PDF_LEVEL_LABEL, IDC_PDF_LEVEL, IDC_PDF_HAS_USER, IDC_PDF_HAS_OWNER}, encrypt);
  Item(IDC_PDF_USER).Enable(encrypt && Item(IDC_PDF_HAS_USER).IsChecked());
  Item(IDC_PDF_OWNER).Enable(encrypt && Item(IDC_PDF_HAS_OWNER).IsChecked());
  permissions_40_.Show(!Is128Bit());
  permissions_128_.Show(Is128Bit());
  for (const CAppDialog* panel : {&permissions_40_, &permissions_128_}) {
    for (const CWindowRef& control : panel->Children()) control.Enable(encrypt);
  }
}

bool CPdfSecurityPage::OnCommand(int, int code) {
  if (code == BN_CLICKED || code == CBN_SELCHANGE) UpdateEnabling();
  return true;
}

WString CPdfSecurityPage::PasswordRefusal() const {
  const std::optional<std::string> user = Password(IDC_PDF_HAS_USER, IDC_PDF_USER);
  // The open password would open the file as its owner, with every right.
  if (!Item(IDC_PDF_ENCRYPT).IsChecked() || !user || user->empty() ||
      user != Password(IDC_PDF_HAS_OWNER, IDC_PDF_OWNER))
    return {};
  // The text names the owner password by its key; this page shows it by its box.
  WString field = Item(IDC_PDF_HAS_OWNER).Text();
  std::erase(field, '&');
  if (field.ends_with(':')) field.pop_back();
  return App_NameSettingAs(App_DescribeFailure({}, kErrAppPasswordsAlike),
                           kKeyDocumentSecurityOwnerPassword, field);
}

bool CPdfSecurityPage::Apply() {
  const bool encrypt = Item(IDC_PDF_ENCRYPT).IsChecked();
  const std::optional<std::string> user = Password(IDC_PDF_HAS_USER, IDC_PDF_USER);
  const std::optional<std::string> owner = Password(IDC_PDF_HAS_OWNER, IDC_PDF_OWNER);
  if (encrypt && (!user || !owner)) {
    App_AskMessageBox(user ? kErrAppOwnerPasswordCharacter : kErrAppUserPasswordCharacter, kBoxOk);
    Item(user ? IDC_PDF_OWNER : IDC_PDF_USER).Focus();
    return false;
  }
  if (const WString refusal = PasswordRefusal(); !refusal.empty()) {
    App_AskMessageText(kBoxError | kBoxOk, refusal);
    Item(IDC_PDF_OWNER).Focus();
    return false;
  }
  PDFW_SetPasswords(document_, encrypt, user.value_or(""), owner.value_or(""));
  if (!encrypt) return true;
  const CAppDialog& panel = Is128Bit() ? permissions_128_ : permissions_40_;
  const auto checked = [&](int id) { return panel.Item(id).IsChecked(); };
  if (Is128Bit()) {
    PDFW_SetPermissions128(document_, checked(IDC_PDF_ACCESSIBILITY), checked(IDC_PDF_COPY_128),
                           static_cast<PdfwChanges>(panel.Combo(IDC_PDF_CHANGES).Selection()),
                           static_cast<PdfwPrinting>(panel.Combo(IDC_PDF_PRINTING).Selection()));
  } else {
    PDFW_SetPermissions40(document_, checked(IDC_PDF_ANNOTATE), checked(IDC_PDF_COPY_40),
                          checked(IDC_PDF_MODIFY), checked(IDC_PDF_PRINT));
  }
  return true;
}
