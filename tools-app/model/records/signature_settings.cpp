#include "tools-app/model/records/signature_settings.h"

#include <algorithm>

#include "pdf/writer/pdfw_types.h"
#include "tools-app/model/records/settings_transfer.h"

namespace {

constexpr KeyRebase kToGlobalKeys{W("Document.Security"), W("Application.Globals")};

void Transfer(const auto& field, auto& signature) {
  field(kKeyDocumentSecurityDigitalSignType, signature.type);
  field(kKeyDocumentSecurityDigitalSignSystemCertHash, signature.system_hash);
  field(kKeyDocumentSecurityDigitalSignPersonalFileName, signature.file_name);
  field(kKeyDocumentSecurityDigitalSignPersonalPassword, signature.password);
  field(kKeyDocumentSecurityDigitalSignPageNumber, signature.page_number);
  field(kKeyDocumentSecurityDigitalSignLeft, signature.left);
  field(kKeyDocumentSecurityDigitalSignTop, signature.top);
  field(kKeyDocumentSecurityDigitalSignWidth, signature.width);
  field(kKeyDocumentSecurityDigitalSignHeight, signature.height);
  field(kKeyDocumentSecurityDigitalSignGraphicMode, signature.graphic);
  field(kKeyDocumentSecurityDigitalSignGraphicFileName, signature.graphic_file);
  field(kKeyDocumentSecurityDigitalSignShowName, signature.show_name);
  field(kKeyDocumentSecurityDigitalSignShowReason, signature.show_reason);
  field(kKeyDocumentSecurityDigitalSignShowDate, signature.show_date);
  field(kKeyDocumentSecurityDigitalSignShowDName, signature.show_distinguished_name);
  field(kKeyDocumentSecurityDigitalSignShowLocation, signature.show_location);
  field(kKeyDocumentSecurityDigitalSignShowLabels, signature.show_labels);
  field(kKeyDocumentSecurityDigitalSignReason, signature.reason);
  field(kKeyDocumentSecurityDigitalSignLocation, signature.location);
  field(kKeyDocumentSecurityDigitalSignContactInfo, signature.contact);
}

}  // namespace

void CSignatureSettings::Load(const CSettingsTree& settings, bool read_mode) {
  enable = settings.GetBool(kKeyDocumentSecurityDigitalSignEnable);
  if (read_mode) mode = Set_ReadScope(settings, kKeyDocumentSecurityDigitalSignMode);
  Transfer(CSettingsReader(settings, mode, kToGlobalKeys), *this);
  signer_name.clear();
  signer_distinguished_name.clear();
  certificate = nullptr;
}

void CSignatureSettings::Save(CSettingsTree& settings) const {
  settings.SetInt(kKeyDocumentSecurityDigitalSignEnable, enable);
  settings.SetInt(kKeyDocumentSecurityDigitalSignMode, mode);
  Transfer(CSettingsWriter(settings, mode, kToGlobalKeys), *this);
}

void CSignatureSettings::Normalize() {
  if (mode != SettingsScope::kPrivate) mode = SettingsScope::kGlobal;
  page_number = page_number < 0 ? kLastPage : std::max(page_number, 1);
  graphic = graphic < SignatureGraphic::kNone ? SignatureGraphic::kName
                                              : std::min(graphic, SignatureGraphic::kImage);
}

uint32_t CSignatureSettings::GetAppearanceFlags() const {
  const std::pair<bool, PdfwSignatureFlags> choices[] = {
      {graphic == SignatureGraphic::kName, kPdfwSignNameAsGraphic},
      {graphic == SignatureGraphic::kImage, kPdfwSignImage},
      {show_name, kPdfwSignName},
      {show_reason, kPdfwSignReason},
      {show_date, kPdfwSignDate},
      {show_distinguished_name, kPdfwSignDistinguishedName},
      {show_location, kPdfwSignLocation},
      {show_labels, kPdfwSignLabels},
  };
  uint32_t flags = 0;
  for (const auto& [chosen, flag] : choices) {
    if (chosen) flags |= flag;
  }
  return flags;
}
