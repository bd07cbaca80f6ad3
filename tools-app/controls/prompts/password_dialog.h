#pragma once

#include "tools-app/controls/basic/app_dialog.h"

// Asks for the password of a document or of a certificate file. It answers IDOK or IDCANCEL.
class CPasswordDialog : public CAppDialog {
 public:
  enum class Subject { kDocument, kCertificateFile };

  explicit CPasswordDialog(std::wstring name, Subject subject = Subject::kDocument);

  const std::wstring& Password() const { return password_; }
  // The question comes again because the last answer was wrong.
  void SetRefused() { refused_ = true; }
  // Asks for the owner password of a document that was opened, for what `reason` names.
  void SetOwnerReason(std::wstring reason) { owner_reason_ = std::move(reason); }

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;

 private:
  std::wstring name_;
  Subject subject_;
  bool refused_ = false;
  std::wstring owner_reason_;
  std::wstring password_;
};

class CPfxPasswordDialog : public CPasswordDialog {
 public:
  explicit CPfxPasswordDialog(std::wstring file_name)
      : CPasswordDialog(std::move(file_name), Subject::kCertificateFile) {}
};
