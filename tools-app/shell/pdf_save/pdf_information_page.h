#pragma once

#include "pdf/writer/pdfw_dialog.h"
#include "tools-app/controls/basic/app_dialog.h"

class CPdfDocumentPropertiesPage : public CAppDialog {
 public:
  explicit CPdfDocumentPropertiesPage(CPdfWriterDocument* document);

  void Apply();

 protected:
  void OnInit() override;

 private:
  void ShowEntry(int id, WStringView key);

  CPdfWriterDocument* document_;
};
