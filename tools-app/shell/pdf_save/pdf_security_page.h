#pragma once

#include <optional>
#include <string>

#include "pdf/writer/pdfw_dialog.h"
#include "tools-app/controls/basic/app_dialog.h"

// The passwords, and the permissions of the chosen key length.
class CPdfSecurityPage : public CAppDialog {
 public:
  explicit CPdfSecurityPage(CPdfWriterDocument* document);

  // False, having said why, for a password that a PDF file cannot hold.
  bool Apply();
  // Why the passwords of the boxes cannot be written together, in the words of the page's boxes;
  // empty when they can.
  WString PasswordRefusal() const;

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;

 private:
  void ShowPassword(int check_id, int edit_id, const std::string& password);
  // Nothing for a password that a PDF file cannot hold.
  std::optional<std::string> Password(int check_id, int edit_id) const;
  void ShowPermissions(uint32_t bits);
  bool Is128Bit() const;
  void UpdateEnabling();

  CPdfWriterDocument* document_;
  CAppDialog permissions_40_;
  CAppDialog permissions_128_;
};
