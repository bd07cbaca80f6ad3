#include "tools-app/model/records/security_settings.h"

#include <algorithm>

#include "base/crypto/pdf_security.h"
#include "base/text/pdf_encodings.h"
#include "base/text/unicode.h"
#include "pdf/writer/pdfw_rights.h"
#include "pdf/writer/pdfw_types.h"
#include "tools-app/settings/app_errors.h"
#include "tools-app/settings/keys.h"

namespace {

struct Right {
  SecurityOptions option;
  uint32_t permissions;
};

std::vector<Right> RightsFor(int32_t key_length) {
  if (key_length != kStrongKeyLength) {
    return {{kSecurity40Changing, kPdfwAllowModify},
            {kSecurity40Printing, kPdfwAllowPrint},
            {kSecurity40Copying, kPdfwAllowCopy},
            {kSecurity40Annotations, kPdfwAllowAnnotate}};
  }
  // The levels grant what the Save as PDF page's levels of the same names grant.
  return {{kSecurity128Accessibility, kPdfwAllowAccessibility},
          {kSecurity128Copying, kPdfwAllowCopy},
          {kSecurity128Printing, PDFW_PrintingPermissions(PdfwPrinting::kLowResolution)},
          {kSecurity128FinePrinting, PDFW_PrintingPermissions(PdfwPrinting::kFull)},
          {kSecurity128Assembly, PDFW_ChangesPermissions(PdfwChanges::kAssemble)},
          {kSecurity128FormFilling, PDFW_ChangesPermissions(PdfwChanges::kFillForms)},
          {kSecurity128Annotations, PDFW_ChangesPermissions(PdfwChanges::kComment)},
          {kSecurity128Changing, PDFW_ChangesPermissions(PdfwChanges::kAllButExtraction)}};
}

}  // namespace

uint32_t Tool_SecurityPermissions(int32_t key_length, uint32_t options) {
  uint32_t permissions = 0;
  for (const Right& right : RightsFor(key_length)) {
    if (options & right.option) permissions |= right.permissions;
  }
  return permissions;
}

namespace {

// The text that UTF-8 gives when it is read one byte a character, as an options file without its
// mark may be: every character below 256, and their bytes UTF-8 with a character of several bytes.
// Written as it stands, such a password would lock the file with another than the one typed.
bool IsUtf8ReadAsBytes(WStringView password) {
  if (std::ranges::any_of(password, [](WChar character) { return character > 0xFF; }) ||
      std::ranges::all_of(password, [](WChar character) { return character < 0x80; })) {
    return false;
  }
  return Str_Utf8ToUtf16(Str_ToLatin1(password)).find(kReplacementCharacter) == WString::npos;
}

// The bytes of a password that the standard security handler reads, revisions 2 to 4.
constexpr size_t kPdfPasswordLength = 32;

struct PasswordRefusals {
  ErrCode lacking;   // a character that PDFDocEncoding lacks
  ErrCode misread;   // UTF-8 read one byte a character
  ErrCode too_long;  // more than the handler reads
};

constexpr PasswordRefusals kUserRefusals = {kErrAppUserPasswordCharacter,
                                            kErrAppUserPasswordMisread, kErrAppUserPasswordTooLong};
constexpr PasswordRefusals kOwnerRefusals = {
    kErrAppOwnerPasswordCharacter, kErrAppOwnerPasswordMisread, kErrAppOwnerPasswordTooLong};

ErrCode ToBytes(const WString& password, PasswordRefusals refusals, std::string* bytes) {
  std::optional<std::string> encoded = Tool_PdfPasswordBytes(password);
  if (!encoded) return refusals.lacking;
  if (IsUtf8ReadAsBytes(password)) return refusals.misread;
  // The handler pads or cuts every password to its first 32 bytes: two that begin alike would be
  // one, and the open password could open the file as its owner.
  if (encoded->size() > kPdfPasswordLength) return refusals.too_long;
  *bytes = std::move(*encoded);
  return kOk;
}

}  // namespace

void CSecuritySettings::Set(bool encrypted, WStringView user, WStringView owner, int32_t length,
                            uint32_t permissions) {
  use = encrypted;
  user_password = use ? user : WStringView();
  owner_password = use ? owner : WStringView();
  key_length = use ? length : 0;
  options = 0;
  if (!use) return;
  const uint32_t granted =
      key_length == kStrongKeyLength ? PDFW_GrantedPermissions(permissions) : permissions;
  for (const Right& right : RightsFor(key_length)) {
    if ((granted & right.permissions) == right.permissions) options |= right.option;
  }
}

ErrCode CSecuritySettings::Get(EngineSecurity* security) const {
  *security = {};
  if (!use) return kOk;
  security->use = true;
  security->key_length = key_length;
  security->permissions = Tool_SecurityPermissions(key_length, options);
  RETURN_IF_FAILED(CheckPasswords());
  RETURN_IF_FAILED(ToBytes(user_password, kUserRefusals, &security->user_password));
  RETURN_IF_FAILED(ToBytes(owner_password, kOwnerRefusals, &security->owner_password));
  if (security->owner_password.empty()) security->owner_password = Crypt_MakePdfOwnerPassword();
  return kOk;
}

ErrCode CSecuritySettings::CheckPasswords() const {
  if (!use) return kOk;
  std::string user, owner;
  RETURN_IF_FAILED(ToBytes(user_password, kUserRefusals, &user));
  RETURN_IF_FAILED(ToBytes(owner_password, kOwnerRefusals, &owner));
  // The open password would open the file as its owner, with every right that it withholds.
  return !user.empty() && user == owner ? kErrAppPasswordsAlike : kOk;
}

std::optional<std::string> Tool_PdfPasswordBytes(WStringView password) {
  return Pdf_EncodeText(PdfEncoding::kPdfDoc, password);
}

WStringView Tool_RefusedPasswordKey(ErrCode code) {
  for (const auto& [refusals, key] :
       {std::pair{kUserRefusals, kKeyDocumentSecurityUserPassword},
        std::pair{kOwnerRefusals, kKeyDocumentSecurityOwnerPassword}}) {
    if (code == refusals.lacking || code == refusals.misread || code == refusals.too_long)
      return key;
  }
  // The text names the other key.
  return code == kErrAppPasswordsAlike ? kKeyDocumentSecurityUserPassword : WStringView();
}
