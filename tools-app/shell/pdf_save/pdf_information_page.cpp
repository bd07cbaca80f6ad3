#include "tools-app/shell/pdf_save/pdf_information_page.h"

#include "resources/pdfkorrin3/pdf_save.h"
#include "ui/translation.h"

namespace {

constexpr std::pair<int, WStringView> kEntries[] = {
    {IDC_PDF_TITLE, L"Title"},       {IDC_PDF_SUBJECT, L"Subject"}, {IDC_PDF_AUTHOR, L"Author"},
    {IDC_PDF_KEYWORDS, L"Keywords"}, {IDC_PDF_CREATOR, L"Creator"},
};

std::wstring VersionText(CPdfWriterDocument* document) {
  constexpr ErrCode kVersion13 = 0x13;
  constexpr ErrCode kVersion14 = 0x14;
  int compatible = 0;
  const ErrCode version = PDFW_GetVersion(document, &compatible);
  if (version == kVersion13) return L"1.3 (Acrobat 4.x and above)";
  if (version == kVersion14) return L"1.4 (Acrobat 5.x and above)";
  return Str_Format(L"1.5 %s(Acrobat 6.x and above)", compatible ? L"(compatible mode) " : L"");
}

}  // namespace

CPdfDocumentPropertiesPage::CPdfDocumentPropertiesPage(CPdfWriterDocument* document)
    : CAppDialog(IDD_PDF_INFORMATION), document_(document) {}

void CPdfDocumentPropertiesPage::ShowEntry(int id, WStringView key) {
  WString value;
  PDFW_GetInfo(document_, key, &value);
  Item(id).SetText(value);
}

void CPdfDocumentPropertiesPage::OnInit() {
  for (const auto& [id, key] : kEntries) ShowEntry(id, key);
  ShowEntry(IDC_PDF_PRODUCER, L"Producer");
  const ErrCode pages = PDFW_GetPageCount(document_);
  Item(IDC_PDF_PAGES).SetText(Ui_Format(pages == 1 ? L"%d page" : L"%d pages", pages));
  Item(IDC_PDF_VERSION).SetText(Ui_Translate(VersionText(document_)));
}

void CPdfDocumentPropertiesPage::Apply() {
  for (const auto& [id, key] : kEntries) PDFW_SetInfo(document_, key, Item(id).Text());
}
