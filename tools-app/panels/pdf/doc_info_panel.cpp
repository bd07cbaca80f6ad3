#include "tools-app/panels/pdf/doc_info_panel.h"

#include "resources/pdfkorrin3/panels/pdf_panels.h"

namespace {

constexpr std::pair<int, WStringView> kTexts[] = {
    {IDC_DOC_INFO_TITLE, kKeyDocumentInfoTitle},
    {IDC_DOC_INFO_SUBJECT, kKeyDocumentInfoSubject},
    {IDC_DOC_INFO_AUTHOR, kKeyDocumentInfoAuthor},
    {IDC_DOC_INFO_KEYWORDS, kKeyDocumentInfoKeywords},
    {IDC_DOC_INFO_CREATOR, kKeyDocumentInfoCreator},
    {IDC_DOC_INFO_PRODUCER, kKeyDocumentInfoProducer},
};

}  // namespace

CDocInfoPanel::CDocInfoPanel(CSettingsTree& settings, bool show_producer)
    : COptionPanel(IDD_DOC_INFO, settings), show_producer_(show_producer) {}

void CDocInfoPanel::InitControls() {
  fields_.Check(IDC_DOC_INFO_PRESENT, Setting(kKeyDocumentInfoPresent));
  for (const auto& [id, key] : kTexts) fields_.Text(id, Setting(key));
  ShowRange(IDC_DOC_INFO_PRODUCER_LABEL, IDC_DOC_INFO_PRODUCER, show_producer_);
  SetResizeRules({{IDC_PROMPT, kSizeX},
                  {IDC_DOC_INFO_TITLE, kSizeX},
                  {IDC_DOC_INFO_SUBJECT, kSizeX},
                  {IDC_DOC_INFO_AUTHOR, kSizeX},
                  {IDC_DOC_INFO_KEYWORDS, kSizeX},
                  {IDC_DOC_INFO_CREATOR, kSizeX},
                  {IDC_DOC_INFO_PRODUCER, kSizeX}});
}

void CDocInfoPanel::UpdateControls() {
  EnableRange(IDC_DOC_INFO_TITLE_LABEL, IDC_DOC_INFO_PRODUCER_LABEL,
              IsItemChecked(IDC_DOC_INFO_PRESENT));
}
