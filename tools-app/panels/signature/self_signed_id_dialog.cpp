#include "tools-app/panels/signature/self_signed_id_dialog.h"

#include "base/io/file_system.h"
#include "resources/pdfkorrin3/signature.h"
#include "tools-app/controls/prompts/ui_requests.h"
#include "tools-app/panels/binding/bound_dialog.h"
#include "tools-app/panels/signature/countries.h"
#include "tools-app/panels/signature/self_signed_id.h"
#include "ui/translation.h"

namespace {

constexpr size_t kShortestPassword = 6;
constexpr size_t kCountryCodeLength = 2;

class CSelfSignedIdDialog final : public CBoundDialog {
 public:
  explicit CSelfSignedIdDialog(CSignatureSettings* signature)
      : CBoundDialog(IDD_DIGITAL_ID), signature_(*signature) {}

 private:
  bool WantsFile() const { return signature_.type == CertificateSource::kFile; }

  void InitControls() override {
    Picture().SetIcon(IDI_DIGITAL_ID, 32);
    fields_.Text(IDC_ID_NAME, &identity_.name);
    fields_.Text(IDC_ID_UNIT, &identity_.unit);
    fields_.Text(IDC_ID_ORGANISATION, &identity_.organisation);
    fields_.Text(IDC_ID_EMAIL, &identity_.email);
    fields_.Choice(IDC_ID_ALGORITHM, &identity_.key_bits,
                   {{L"1024-bit RSA", 1024}, {L"2048-bit RSA", 2048}});
    EnableRange(IDC_ID_PASSWORD_LABEL, IDC_ID_CONFIRMATION, WantsFile());

    wchar_t own[16] = L"US";
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SISO3166CTRYNAME, own, std::size(own));
    for (size_t row = 0; row < std::size(kCountries); ++row)
      Combo(IDC_ID_COUNTRY).Add(Ui_Translate(kCountries[row]), row);
    Combo(IDC_ID_COUNTRY).Send(CB_SELECTSTRING, -1, own[0] ? own : L"US");
  }

  bool OnCommand(int id, int code) override {
    if (id == IDOK && !(Validate() && Create())) return true;
    return CBoundDialog::OnCommand(id, code);
  }

  bool Refuse(int id, std::wstring_view english) {
    App_MessageBoxF(kBoxError | kBoxOk, english);
    Item(id).Focus();
    return false;
  }

  bool Validate() {
    fields_.Collect();
    const LPARAM country = Combo(IDC_ID_COUNTRY).SelectedData(-1);
    identity_.country = country < 0 ? L"" : WString(kCountries[country], kCountryCodeLength);
    if (identity_.name.empty())
      return Refuse(IDC_ID_NAME, L"A name is required to create a self-signed Digital ID");
    if (!WantsFile()) return true;
    const WString password = Item(IDC_ID_PASSWORD).Text();
    if (password.size() < kShortestPassword) {
      return Refuse(IDC_ID_PASSWORD,
                    L"Inadequate password. Password must be at least six characters long.");
    }
    return password == Item(IDC_ID_CONFIRMATION).Text() ||
           Refuse(IDC_ID_CONFIRMATION, L"Passwords do not match.");
  }

  bool Create() {
    CSignatureSettings created = signature_;
    if (WantsFile()) {
      created.file_name = Cert_GetIdFilePath(identity_.name);
      created.password = Item(IDC_ID_PASSWORD).Text();
      const WString question = Ui_Format(
          L"The Digital ID \"%s\" already exists. Do you want to replace it? Its private key will "
          L"be lost.",
          created.file_name);
      if (File_Exists(created.file_name) &&
          App_AskMessageText(kBoxWarning | kBoxYesNo | kBoxDefaultSecond, question) != IDYES)
        return false;
    }
    const ErrCode result = WantsFile()
                               ? Cert_CreateIdFile(identity_, created.password, created.file_name)
                               : Cert_CreateIdInStore(identity_, &created.system_hash);
    if (Err_Failed(result)) {
      App_ErrorBox(result);
      return false;
    }
    signature_ = created;
    return true;
  }

  CSignatureSettings& signature_;
  SelfSignedIdentity identity_;
};

}  // namespace

bool Ui_RunSelfSignedIdDialog(CSignatureSettings* signature) {
  return CSelfSignedIdDialog(signature).RunModal() == IDOK;
}
