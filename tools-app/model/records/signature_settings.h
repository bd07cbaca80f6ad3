#pragma once

#include "base/types.h"
#include "tools-app/model/records/settings_scope.h"

class CSettingsTree;
struct _CERT_CONTEXT;

enum class CertificateSource : int32_t { kSystemStore, kFile };
enum class SignatureGraphic : int32_t { kNone, kName, kImage };

struct CSignatureSettings {
  static constexpr int32_t kLastPage = -1;

  // "enable" and "mode" are always the tool's; the mode says where the rest is. Without
  // `read_mode` the record's own mode counts.
  void Load(const CSettingsTree& settings, bool read_mode);
  void Save(CSettingsTree& settings) const;
  void Normalize();
  // PdfwSignatureFlags.
  uint32_t GetAppearanceFlags() const;

  bool operator==(const CSignatureSettings&) const = default;

  bool enable = false;
  SettingsScope mode = SettingsScope::kGlobal;
  CertificateSource type = CertificateSource::kSystemStore;
  Bytes system_hash;  // SHA-1
  WString file_name;
  WString password;
  int32_t page_number = kLastPage;  // from 1; beyond the document it means the last page too
  double left = 0;
  double top = 0;  // above the bottom of the page
  double width = 0;
  double height = 0;
  SignatureGraphic graphic = SignatureGraphic::kName;
  WString graphic_file;
  bool show_name = true;
  bool show_reason = true;
  bool show_date = true;
  bool show_distinguished_name = true;
  bool show_location = true;
  bool show_labels = true;
  WString reason;
  WString location;
  WString contact;

  // Not stored.
  WString signer_name;
  WString signer_distinguished_name;
  // Set by Cert_FindSigningCert, and valid as long as its CCertHandle.
  const _CERT_CONTEXT* certificate = nullptr;
};
