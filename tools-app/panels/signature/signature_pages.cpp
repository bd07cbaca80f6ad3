#include "tools-app/panels/signature/signature_pages.h"

#include "resources/pdfkorrin3/signature.h"
#include "tools-app/panels/live/image_browser.h"

CSignaturePlacePage::CSignaturePlacePage(CSignatureSettings& signature, const CPreviewPages& pages)
    : CLivePage(IDD_SIGNATURE_PLACE), signature_(signature), pages_(pages) {}

int CSignaturePlacePage::PageIndex() const {
  return (signature_.page_number < 0 ? pages_.Count() : signature_.page_number) - 1;
}

void CSignaturePlacePage::InitControls() {
  constexpr double kLowestOffset = -CFieldBinder::kLongestLength;
  fields_.Int(IDC_LIVE_PAGE, &signature_.page_number, CSignatureSettings::kLastPage, INT32_MAX);
  fields_.Length(IDC_SIGN_LEFT, &signature_.left, kLowestOffset);
  fields_.Length(IDC_SIGN_TOP, &signature_.top, kLowestOffset);
  fields_.Length(IDC_SIGN_WIDTH, &signature_.width);
  fields_.Length(IDC_SIGN_HEIGHT, &signature_.height);
  BindUnits(&unit_);
}

void CSignaturePlacePage::UpdateControls() {
  Item(IDC_LIVE_PAGE_SIZE).SetText(pages_.SizeText(PageIndex(), fields_.Unit()));
}

CSignatureAppearancePage::CSignatureAppearancePage(CSignatureSettings& signature)
    : CLivePage(IDD_SIGNATURE_APPEARANCE), signature_(signature) {}

void CSignatureAppearancePage::InitControls() {
  fields_.Radios({IDC_SIGN_NO_GRAPHIC, IDC_SIGN_NAME_GRAPHIC, IDC_SIGN_IMAGE_GRAPHIC},
                 &signature_.graphic);
  fields_.Text(IDC_SIGN_IMAGE_FILE, &signature_.graphic_file);
  fields_.Check(IDC_SIGN_NAME, &signature_.show_name);
  fields_.Check(IDC_SIGN_REASON, &signature_.show_reason);
  fields_.Check(IDC_SIGN_DATE, &signature_.show_date);
  fields_.Check(IDC_SIGN_DISTINGUISHED_NAME, &signature_.show_distinguished_name);
  fields_.Check(IDC_SIGN_LOCATION, &signature_.show_location);
  fields_.Check(IDC_SIGN_LABELS, &signature_.show_labels);
}

void CSignatureAppearancePage::UpdateControls() {
  EnableRange(IDC_SIGN_IMAGE_FILE, IDC_LIVE_BROWSE, IsItemChecked(IDC_SIGN_IMAGE_GRAPHIC));
}

void CSignatureAppearancePage::OnEdited(int id) {
  if (id == IDC_LIVE_BROWSE) Ui_BrowseForImage(Item(IDC_SIGN_IMAGE_FILE));
  CLivePage::OnEdited(id);
}

CSignatureDetailsPage::CSignatureDetailsPage(CSignatureSettings& signature)
    : CLivePage(IDD_SIGNATURE_DETAILS), signature_(signature) {}

void CSignatureDetailsPage::InitControls() {
  const CComboBox list = Combo(IDC_SIGN_REASON);
  fields_.Custom([this] { ShowReason(); }, [=] { return std::to_wstring(list.Selection()); },
                 [=, this] {
                   signature_.reason =
                       list.Selection() > 0 ? list.EntryText(list.Selection()) : L"";
                   return true;
                 });
  fields_.Text(IDC_SIGN_LOCATION, &signature_.location);
  fields_.Text(IDC_SIGN_CONTACT, &signature_.contact);
}

// A stored reason that is none of ours, say in another language, becomes a further row.
void CSignatureDetailsPage::ShowReason() const {
  const CComboBox list = Combo(IDC_SIGN_REASON);
  list.Fill({L"<none>", L"I am the author of this document",
             L"I agree to specified portions of this document", L"I have reviewed this document",
             L"I am approving this document",
             L"I attest to the accuracy and integrity of this document",
             L"I agree to the terms defined by the placement of my signature on this document"});
  list.Send(CB_SETDROPPEDWIDTH, Rect_Width(ClientRect()) * 5 / 4);
  if (!list.SelectText(signature_.reason) && !signature_.reason.empty())
    list.Select(list.Add(signature_.reason));
}
