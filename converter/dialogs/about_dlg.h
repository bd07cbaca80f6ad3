#pragma once

#include "ui/dialog.h"
#include "ui/hyperlink.h"

class CAboutDlg final : public CDialog {
 public:
  CAboutDlg();

 private:
  void OnInit() override;
  bool OnCommand(int id, int code) override;

  CScopedFont title_font_;
  CHyperlink home_;
  CHyperlink support_;
};
