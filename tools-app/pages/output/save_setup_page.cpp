#include "tools-app/pages/output/save_setup_page.h"

#include "base/text/path.h"
#include "tools-app/model/text/name_macros.h"
#include "tools-app/pages/page_support.h"

CSaveSetupPage::CSaveSetupPage(CWizardFrame& frame, std::unique_ptr<COptionPanel> type_panel,
                               std::wstring_view type_caption)
    : CWindowPage(frame, L"Save Setup"),
      destination_(Settings(), Tool().GetNameMacroMask(), Tool().Info().caption),
      type_panel_(std::move(type_panel)),
      type_caption_(type_caption) {}

void CSaveSetupPage::OnCreate() {
  constexpr int kTabWidth = 140;
  destination_.CreateModeless(window_);
  if (!type_panel_) return destination_.Show();
  strip_.CreateChild(window_, ClientRect());
  strip_.SetTabSize(kTabWidth);
  type_panel_->CreateModeless(window_);
  strip_.AddTab(destination_, L"Destination Setup");
  strip_.AddTab(*type_panel_, type_caption_);
}

void CSaveSetupPage::OnSize(SIZE) {
  type_panel_ ? strip_.SetBounds(ClientRect()) : destination_.SetBounds(ClientRect());
}

MessageResult CSaveSetupPage::OnNotify(NMHDR& header) {
  if (UiNotify::Match(header, kPanelRecordEdited) && State() != PageState::kLeft) {
    Frame().Host().EnableNext(destination_.HasDestination());
  }
  return kUnhandled;
}

void CSaveSetupPage::OnState(PageState state) {
  if (state == PageState::kLeft) {
    destination_.Save();
    if (type_panel_) type_panel_->Save();
    return;
  }
  if (!std::exchange(loaded_, true)) Load();
  if (type_panel_ && state == PageState::kEnteredForwards) strip_.SelectTab(0);
}

void CSaveSetupPage::Load() {
  const ToolId tool = Tool().Info().id;
  if (tool == ToolId::kEditBookmarks || tool == ToolId::kPagesSetup ||
      tool == ToolId::kOptimizePdf) {
    ProposeSourceFolder();
  }
  destination_.Load();
  if (type_panel_) type_panel_->Load();
}

void CSaveSetupPage::ProposeSourceFolder() {
  const CDocumentItem* source = Ui_GetFirstSource(Tool());
  if (!source) return;
  Settings().SetText(kKeyGeneralDestinationFolderName,
                     Str_PathPart(source->path.Path(), PathPart::kNormalisedFolder));
  if (Settings().GetText(kKeyGeneralDestinationFileName).empty()) {
    Settings().SetText(kKeyGeneralDestinationFileName, App_GetMacroTag(kMacroFileName));
  }
}

void CSaveSetupPage::SetButtonTexts() { Frame().Host().SetNextText(L"Process..."); }

PageMove CSaveSetupPage::CanGoNext() { return Ui_MoveIf(destination_.HasDestination()); }

PageLeave CSaveSetupPage::OnLeaveForward() {
  if (destination_.CheckDestination()) return PageLeave::kGoOn;
  if (type_panel_) strip_.SelectTab(0);
  destination_.SelectFaultyText();
  return PageLeave::kStayAndFail;
}

void CSaveSetupPage::Retranslate() {
  destination_.Retranslate();
  if (!type_panel_) return;
  strip_.Retranslate();
  type_panel_->Retranslate();
}
