#include "tools-app/panels/pdf/security_panel.h"

#include <bit>

#include "resources/pdfkorrin3/panels/pdf_panels.h"
#include "tools-app/controls/prompts/ui_requests.h"
#include "tools-app/panels/setup_dialogs.h"
#include "tools-app/settings/failure_report.h"
#include "tools-app/settings/setting_places.h"

namespace {

constexpr std::pair<int, SecurityOptions> kOptionBoxes[] = {
    {IDC_SECURITY_NEED_USER, kSecurityUserPassword},
    {IDC_SECURITY_NEED_OWNER, kSecurityOwnerPassword},
    {IDC_SECURITY_40_PRINT, kSecurity40Printing},
    {IDC_SECURITY_40_CHANGE, kSecurity40Changing},
    {IDC_SECURITY_40_COPY, kSecurity40Copying},
    {IDC_SECURITY_40_COMMENT, kSecurity40Annotations},
    {IDC_SECURITY_128_ACCESS, kSecurity128Accessibility},
    {IDC_SECURITY_128_COPY, kSecurity128Copying},
};

}  // namespace

CSecurityPanel::CSecurityPanel(CSettingsTree& settings) : COptionPanel(IDD_SECURITY, settings) {}

void CSecurityPanel::InitControls() {
  CSecuritySettings& security = options_.security;
  fields_.Check(IDC_SECURITY_SIGN, Setting(kKeyDocumentSecurityDigitalSignEnable));
  fields_.Check(IDC_SECURITY_USE, &security.use);
  fields_.Text(IDC_SECURITY_USER, &security.user_password);
  fields_.Text(IDC_SECURITY_OWNER, &security.owner_password);
  for (const auto& [id, option] : kOptionBoxes) {
    fields_.Check(id, Ui_BindBits(&security.options, option));
  }
  fields_.Choice(IDC_SECURITY_LEVEL, &security.key_length,
                 {{L"40-bit RC4 (Acrobat 3.x, 4.x)", kWeakKeyLength},
                  {L"128-bit RC4 (Acrobat 5.x and above)", kStrongKeyLength}});
  BindRights(IDC_SECURITY_128_CHANGES,
             {{L"None", 0},
              {L"Only Document Assembly", kSecurity128Assembly},
              {L"Only Form Field Fill-in or Signing", kSecurity128FormFilling},
              {L"Comment Authoring, Form Field Fill-in or Signing", kSecurity128Annotations},
              {L"General Editing, Comment and Form Field Authoring", kSecurity128Changing}});
  BindRights(IDC_SECURITY_128_PRINTING, {{L"Not Allowed", 0},
                                         {L"Low Resolution", kSecurity128Printing},
                                         {L"Fully Allowed", kSecurity128FinePrinting}});
}

// Of several stored rights the list shows the last row's, the widest of them. They all count, and
// stay as they are until a row is chosen.
void CSecurityPanel::BindRights(int list_id, std::vector<ChoiceRow> rows) {
  uint32_t mask = 0;
  for (const ChoiceRow& row : rows) mask |= row.value;
  const BoundInt rights = Ui_BindBits(&options_.security.options, mask);
  const auto widest = [=] {
    const auto bits = static_cast<uint32_t>(rights.get());
    return static_cast<int32_t>(bits ? std::bit_floor(bits) : 0);
  };
  fields_.Choice(list_id, {widest, rights.set}, std::move(rows));
}

void CSecurityPanel::Load() {
  options_.ReadSecurity(settings_);
  ShowFields();
}

bool CSecurityPanel::Save() {
  const bool signature_changed = std::exchange(signature_changed_, false);
  if (!fields_.Collect()) return signature_changed;
  // A stored password is applied whether or not its box is ticked.
  CDocumentOptions effective = options_;
  CSecuritySettings& security = effective.security;
  if (!(security.options & kSecurityUserPassword)) security.user_password.clear();
  if (!(security.options & kSecurityOwnerPassword)) security.owner_password.clear();
  effective.WriteSecurity(settings_);
  return true;
}

bool CSecurityPanel::IsMissingUserPassword() const {
  return settings_.GetBool(kKeyDocumentSecurityEnable) &&
         settings_.GetBool(kKeyDocumentSecurityEnableUserPassword) &&
         settings_.GetText(kKeyDocumentSecurityUserPassword).empty();
}

ErrCode CSecurityPanel::PasswordRefusal() const {
  // The source's own protection is written as it stands, whatever its passwords.
  if (source_kept_) return kOk;
  CDocumentOptions stored;
  stored.ReadSecurity(settings_);
  return stored.security.CheckPasswords();
}

bool CSecurityPanel::IsComplete() const {
  return !IsMissingUserPassword() && Err_Succeeded(PasswordRefusal());
}

void CSecurityPanel::ShowMissing() {
  if (IsMissingUserPassword()) {
    App_MessageBoxF(kBoxError | kBoxOk,
                    L"The password required to open the document is empty.\n\nPlease type the "
                    L"password, or clear \"Password Required to Open the Document\".");
    Item(IDC_SECURITY_USER).Focus();
    return;
  }
  // Named by its field, as the outcomes of a run name it.
  const ErrCode refusal = PasswordRefusal();
  const WStringView key = Tool_RefusedPasswordKey(refusal);
  App_AskMessageText(kBoxError | kBoxOk,
                     App_SettingPlace(key) + W("\n") +
                         App_NameSettingsByField(key, App_DescribeFailure({}, refusal)));
  Item(key == kKeyDocumentSecurityOwnerPassword ? IDC_SECURITY_OWNER : IDC_SECURITY_USER).Focus();
}

void CSecurityPanel::OnEdited(int id) {
  if (id == IDC_SECURITY_SIGN_SETUP) signature_changed_ |= Ui_RunSignatureSetup(settings_);
}

void CSecurityPanel::UpdateControls() {
  const bool use = IsItemChecked(IDC_SECURITY_USE);
  EnableItems({IDC_SECURITY_NEED_USER, IDC_SECURITY_NEED_OWNER}, use);
  EnableRange(IDC_SECURITY_USER_LABEL, IDC_SECURITY_USER,
              use && IsItemChecked(IDC_SECURITY_NEED_USER));
  EnableRange(IDC_SECURITY_OWNER_LABEL, IDC_SECURITY_OWNER,
              use && IsItemChecked(IDC_SECURITY_NEED_OWNER));
  Item(IDC_PROMPT).Enable(use);
  EnableRange(IDC_SECOND_PROMPT, IDC_SECURITY_128_PRINTING, use);
  const bool weak = Combo(IDC_SECURITY_LEVEL).SelectedData() == kWeakKeyLength;
  ShowRange(IDC_SECURITY_40_PRINT, IDC_SECURITY_40_COMMENT, weak);
  ShowRange(IDC_SECURITY_128_ACCESS, IDC_SECURITY_128_PRINTING, !weak);
  Item(IDC_SECURITY_SIGN_SETUP).Enable(IsItemChecked(IDC_SECURITY_SIGN));
}
