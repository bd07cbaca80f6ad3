#pragma once

#include "tools-app/controls/basic/app_dialog.h"
#include "ui/hyperlink.h"

class CAboutPage : public CAppDialog {
 public:
  CAboutPage();

  void Retranslate() override;

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;

 private:
  CScopedFont title_font_;
  CScopedFont subtitle_font_;
  CHyperlink home_link_;
  CHyperlink support_link_;
  ImagePagePtr picture_;
};
