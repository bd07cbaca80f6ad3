#pragma once

#include "tools-app/controls/basic/tab_strip.h"
#include "tools-app/shell/pdf_save/pdf_information_page.h"
#include "tools-app/shell/pdf_save/pdf_security_page.h"

// "Additional Properties": OK stores both pages in the document.
class CPdfPropertiesSheet : public CAppDialog {
 public:
  explicit CPdfPropertiesSheet(CPdfWriterDocument* document);

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;

 private:
  CTabStrip tabs_;
  CPdfDocumentPropertiesPage information_;
  CPdfSecurityPage security_;
};
