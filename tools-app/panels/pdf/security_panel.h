#pragma once

#include "tools-app/model/records/document_options.h"
#include "tools-app/panels/option_panel.h"

// Passwords, permissions, and whether the written files are signed.
class CSecurityPanel final : public COptionPanel {
 public:
  explicit CSecurityPanel(CSettingsTree& settings);

  void Load() override;
  bool Save() override;
  // A required open password left empty would write a file that opens without one, and one that
  // the protection cannot hold would lock it with another.
  bool IsComplete() const override;
  void ShowMissing() override;
  void SetSourceProtectionKept(bool kept) override { source_kept_ = kept; }

 private:
  void InitControls() override;
  void UpdateControls() override;
  void OnEdited(int id) override;
  void BindRights(int list_id, std::vector<ChoiceRow> rows);
  bool IsMissingUserPassword() const;
  // Why a stored password cannot be written, as a run would refuse it.
  ErrCode PasswordRefusal() const;

  CDocumentOptions options_;
  bool signature_changed_ = false;
  bool source_kept_ = false;
};
