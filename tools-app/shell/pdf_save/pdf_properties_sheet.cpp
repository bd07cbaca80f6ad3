#include "tools-app/shell/pdf_save/pdf_properties_sheet.h"

#include "resources/pdfkorrin3/pdf_save.h"

CPdfPropertiesSheet::CPdfPropertiesSheet(CPdfWriterDocument* document)
    : CAppDialog(IDD_PDF_PROPERTIES), information_(document), security_(document) {}

void CPdfPropertiesSheet::OnInit() {
  tabs_.CreateInPlaceOf(Item(IDC_PDF_TABS));
  tabs_.SetTabSize(115);
  information_.CreateModeless(window_);
  security_.CreateModeless(window_);
  tabs_.AddTab(information_, L"Document");
  tabs_.AddTab(security_, L"Security");
  tabs_.SelectTab(0);
}

bool CPdfPropertiesSheet::OnCommand(int id, int code) {
  if (id == IDOK) {
    information_.Apply();
    if (!security_.Apply()) {
      tabs_.SelectTab(1);
      return true;
    }
  }
  return CAppDialog::OnCommand(id, code);
}
