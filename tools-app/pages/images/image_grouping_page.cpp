#include "tools-app/pages/images/image_grouping_page.h"

#include <utility>

#include "resources/pdfkorrin3/image_grouping.h"
#include "tools-app/pages/page_support.h"
#include "tools-app/shell/wizard/wizard_frame.h"
#include "tools-app/tools/image_export/images_from_pdf_tool.h"
#include "ui/translation.h"

CImageGroupingPage::CImageGroupingPage(CWizardFrame& frame)
    : CDialogPage(frame, L"Choose a Grouping Action for Images", IDD_IMAGE_GROUPING_PAGE) {}

void CImageGroupingPage::Retranslate() {
  CDialogPage::Retranslate();
  Combo(IDC_IMAGE_GROUPING_MODE)
      .Fill({L"Each Image to a Separate File",
             L"All Images from One Page to One Multipage Image File",
             L"All Images from One Document to One Multipage Image File",
             L"All Images to One Multipage Image File"});
  ShowCount();
}

PageLeave CImageGroupingPage::OnLeaveForward() {
  StoreChoices();
  if (Tool().State() & kToolGroupingChanged) Frame().RunProcess();
  return PageLeave::kGoOn;
}

void CImageGroupingPage::OnInit() {
  animation_.CreateChild(*this, CWaitAnimation::kUsualBounds, IDC_PICTURE);
  count_font_ = Ui_CreateFont(kFaceArial, 10, FW_BOLD);
  Item(IDC_IMAGE_GROUPING_COUNT).SetFont(count_font_.Get());
  SetResizeRules({{IDC_PROMPT, kSizeX},
                  {IDC_IMAGE_GROUPING_MODE, kSizeX},
                  {IDC_IMAGE_GROUPING_REVERSE, kSizeX},
                  {IDC_IMAGE_GROUPING_AS_ON_PAGES, kSizeX}});
  Retranslate();
}

bool CImageGroupingPage::OnCommand(int id, int code) {
  if (id != kCommandRunStage) return CDialogPage::OnCommand(id, code);
  if (State() != PageState::kLeft) RunOpen();
  return true;
}

void CImageGroupingPage::OnState(PageState state) {
  if (state == PageState::kLeft) return StoreChoices();
  if (state != PageState::kEnteredBackwards) {
    LoadChoices();
    opened_ = false;
    PostCommand(kCommandRunStage);
  }
  CountImages();
  UpdateControls();
}

void CImageGroupingPage::LoadChoices() {
  Combo(IDC_IMAGE_GROUPING_MODE).SelectData(Settings().GetInt(kKeyExtractionImagesMode));
  Item(IDC_IMAGE_GROUPING_REVERSE).SetChecked(Settings().GetBool(kKeyExtractionImagesReverse));
  Item(IDC_IMAGE_GROUPING_AS_ON_PAGES)
      .SetChecked(Settings().GetBool(kKeyExtractionImagesAsOnPages));
}

void CImageGroupingPage::StoreChoices() {
  if (!opened_) return;
  const std::pair<WStringView, int> choices[] = {
      {kKeyExtractionImagesMode, Combo(IDC_IMAGE_GROUPING_MODE).SelectedData()},
      {kKeyExtractionImagesReverse, Item(IDC_IMAGE_GROUPING_REVERSE).IsChecked()},
      {kKeyExtractionImagesAsOnPages, Item(IDC_IMAGE_GROUPING_AS_ON_PAGES).IsChecked()}};
  bool changed = std::exchange(forced_, false) || (Tool().State() & kToolTargetsEdited);
  for (const auto& [key, value] : choices) {
    changed |= Settings().GetInt(key) != value;
    Settings().SetInt(key, value);
  }
  if (changed) Tool().MarkState(kToolGroupingChanged);
}

void CImageGroupingPage::RunOpen() {
  forced_ = Tool().State() & kToolInputsChanged;
  animation_.Start();
  opened_ = Frame().RunOpen({.on_images_found = [this](uint32_t count) {
    image_count_ = count;
    ShowCount();
  }});
  animation_.Stop();
  CountImages();
  UpdateControls();
}

void CImageGroupingPage::CountImages() {
  const auto* tool = dynamic_cast<const CImagesFromPdfTool*>(&Tool());
  image_count_ = opened_ && tool ? tool->ImagesFound() : 0;
}

void CImageGroupingPage::ShowCount() const {
  Item(IDC_IMAGE_GROUPING_COUNT).SetText(Ui_Format(L"Found %d Images Total", image_count_));
}

void CImageGroupingPage::UpdateControls() {
  EnableItems({IDC_PROMPT, IDC_IMAGE_GROUPING_LABEL, IDC_IMAGE_GROUPING_MODE,
               IDC_IMAGE_GROUPING_REVERSE, IDC_IMAGE_GROUPING_AS_ON_PAGES},
              HasImages());
  Frame().Host().EnableNext(HasImages());
  ShowCount();
}
