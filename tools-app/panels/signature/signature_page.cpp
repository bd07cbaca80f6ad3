#include "base/text/path.h"
#include "resources/pdfkorrin3/signature.h"
#include "tools-app/controls/prompts/password_dialog.h"
#include "tools-app/model/records/certificates.h"
#include "tools-app/panels/setup_dialogs.h"
#include "tools-app/panels/signature/crypt_handles.h"
#include "tools-app/panels/signature/self_signed_id_dialog.h"
#include "tools-app/panels/signature/signature_pages.h"
#include "tools-app/panels/signature/signature_preview.h"
#include "tools-app/settings/settings_entry.h"
#include "ui/file_dialog.h"
#include "ui/translation.h"
// After wincrypt.h.
#include <cryptuiapi.h>

namespace {

WString FormatDistinguishedName(PCCERT_CONTEXT certificate) {
  constexpr std::pair<const wchar_t*, const char*> kParts[] = {
      {L", c=", szOID_COUNTRY_NAME},
      {L", o=", szOID_ORGANIZATION_NAME},
      {L", ou=", szOID_ORGANIZATIONAL_UNIT_NAME},
      {L", email=", szOID_RSA_emailAddr}};
  WString text = L"cn=" + Cert_GetSubjectName(certificate, szOID_COMMON_NAME);
  for (const auto& [label, oid] : kParts) {
    if (const WString value = Cert_GetSubjectName(certificate, oid); !value.empty())
      text += label + value;
  }
  return text;
}

bool AskFilePassword(WStringView path, WString* password) {
  CPfxPasswordDialog dialog{WString(path)};
  if (!password->empty()) dialog.SetRefused();
  if (dialog.RunModal() != IDOK) return false;
  *password = dialog.Password();
  return true;
}

class CSignaturePage final : public CLiveDialog {
 public:
  explicit CSignaturePage(CSettingsTree& settings)
      : CLiveDialog(IDD_SIGNATURE), settings_(settings), pages_(settings) {}

  bool Run() {
    signature_.Load(settings_, true);
    signature_.Normalize();
    if (RunModal() == IDOK) Store();
    return stored_;
  }

 private:
  void InitControls() override {
    Picture().SetIcon(IDI_SIGNATURE);
    fields_.Radios({IDC_SIGN_USE_STORE, IDC_SIGN_USE_FILE}, &signature_.type);
    fields_.Text(IDC_SIGN_FILE, &signature_.file_name);
    const CComboBox list = Combo(IDC_SIGN_CERTIFICATES);
    fields_.Custom([this] { ListCertificates(); },
                   [=] { return std::to_wstring(list.Selection()); },
                   [=, this] {
                     if (list.Selection() >= 0)
                       signature_.system_hash = thumbprints_[list.Selection()];
                     return true;
                   });
    Item(IDC_LIVE_GLOBAL).SetChecked(signature_.mode == SettingsScope::kGlobal);
    preview_.Subclass(Item(IDC_LIVE_PREVIEW));
    CreateTabs(tabs_);
    for (const auto& [page, caption] : Tabs()) {
      page->CreateModeless(*this);
      tabs_.AddTab(*page, caption);
    }
    tabs_.SelectTab(0);
    // A question for a password needs this dialog on the screen first.
    PostCommand(IDC_SIGN_FILE, EN_CHANGE);
    RefreshPreview();
  }

  std::array<std::pair<CLivePage*, const wchar_t*>, 3> Tabs() {
    return {{{&place_, L"Placement"}, {&appearance_, L"Appearance"}, {&details_, L"Details"}}};
  }

  void ListCertificates() {
    const CComboBox list = Combo(IDC_SIGN_CERTIFICATES);
    list.Clear();
    thumbprints_.clear();
    const CScopedCertStore store(CertOpenSystemStoreW(0, L"MY"));
    for (PCCERT_CONTEXT entry = nullptr;
         store && (entry = CertEnumCertificatesInStore(store.Get(), entry));) {
      Bytes hash = Cert_GetHash(entry);
      if (hash.empty()) continue;
      const WString name = Cert_GetSubjectName(entry, szOID_COMMON_NAME);
      const int row = list.Add(name.empty() ? Ui_Translate(L"<Unnamed>") : name);
      if (hash == signature_.system_hash) list.Select(row);
      thumbprints_.push_back(std::move(hash));
    }
  }

  void FindCertificate() {
    Cert_FindSigningCert(&signature_, &certificate_, AskFilePassword);
    const PCCERT_CONTEXT found = certificate_.Get();
    signature_.signer_name = found ? Cert_GetSignerName(found) : L"";
    signature_.signer_distinguished_name = found ? FormatDistinguishedName(found) : L"";
  }

  void UpdateControls() override {
    const bool from_file = signature_.type == CertificateSource::kFile;
    EnableRange(IDC_SIGN_STORE_LABEL, IDC_SIGN_MANAGE, !from_file);
    EnableRange(IDC_SIGN_FILE_LABEL, IDC_LIVE_BROWSE, from_file);
    EnableItems({IDC_SIGN_VIEW, IDOK}, certificate_.Get() != nullptr);
  }

  void OnEdited(int id) override {
    CLiveDialog::OnEdited(id);
    if (id == IDC_SIGN_VIEW) return ViewCertificate();
    if (RunAction(id)) ShowFields();
    FindCertificate();
    // The preview that was due may have been drawn while an action's dialog was open, before the
    // certificate was known.
    RecordChanged();
  }

  // Whether the record or the store may have changed.
  bool RunAction(int id) {
    switch (id) {
      case IDC_SIGN_SELECT:
        return SelectCertificate();
      case IDC_SIGN_MANAGE:
        ManageCertificates();
        return true;
      case IDC_SIGN_CREATE:
        return Ui_RunSelfSignedIdDialog(&signature_);
      case IDC_LIVE_BROWSE:
        return BrowseForFile();
      case IDC_LIVE_GLOBAL:
        SwitchScope();
        return true;
      default:
        return false;
    }
  }

  bool SelectCertificate() {
    const CScopedCertStore store(CertOpenSystemStoreW(0, L"MY"));
    const CScopedCertificate chosen(CryptUIDlgSelectCertificateFromStore(
        store.Get(), *this, Ui_Translate(L"Select Certificate").c_str(),
        Ui_Translate(L"Please select Digital Certificate You want to use for Document Signing")
            .c_str(),
        0, 0, nullptr));
    if (chosen) signature_.system_hash = Cert_GetHash(chosen.Get());
    return chosen.Get() != nullptr;
  }

  void ManageCertificates() {
    const CRYPTUI_CERT_MGR_STRUCT request = {sizeof request, *this, 0, L"Manage Certificates"};
    CryptUIDlgCertMgr(&request);
  }

  void ViewCertificate() {
    const CRYPTUI_VIEWCERTIFICATE_STRUCTW request = {sizeof request, *this, 0, nullptr,
                                                     certificate_.Get()};
    BOOL changed = FALSE;
    CryptUIDlgViewCertificateW(&request, &changed);
  }

  bool BrowseForFile() {
    CFileDialogEx dialog({
        .folder = signature_.file_name.empty() ? App_GetMyDocumentsFolder()
                                               : WString(Path_Folder(signature_.file_name)),
        .flags = OFN_LONGNAMES | OFN_PATHMUSTEXIST,
        .filters = {{L"Personal Information Exchange (*.pfx; *.p12)", L"*.pfx;*.p12"}},
    });
    if (!dialog.DoModal(*this)) return false;
    signature_.file_name = dialog.Path();
    return true;
  }

  // What was shown goes to the scope that it came from.
  void SwitchScope() {
    Store();
    signature_.mode =
        IsItemChecked(IDC_LIVE_GLOBAL) ? SettingsScope::kGlobal : SettingsScope::kPrivate;
    signature_.Load(settings_, false);
    signature_.Normalize();
    for (const auto& [page, caption] : Tabs()) page->Load();
  }

  void Store() {
    signature_.Normalize();
    CSignatureSettings stored = signature_;  // with the fields that are not stored
    stored.Load(settings_, true);
    stored.Normalize();
    if (stored == signature_) return;
    signature_.Save(settings_);
    stored_ = true;
  }

  void RefreshPreview() override {
    const auto [width, height] = pages_.Size(place_.PageIndex());
    preview_.Rebuild(signature_, width, height);
  }

  CSettingsTree& settings_;
  CPreviewPages pages_;
  CSignatureSettings signature_;
  CCertHandle certificate_;
  std::vector<Bytes> thumbprints_;  // of the list's rows
  CTabStrip tabs_;
  CSignaturePlacePage place_{signature_, pages_};
  CSignatureAppearancePage appearance_{signature_};
  CSignatureDetailsPage details_{signature_};
  CSignaturePreview preview_;
  bool stored_ = false;
};

}  // namespace

bool Ui_RunSignatureSetup(CSettingsTree& settings) { return CSignaturePage(settings).Run(); }
