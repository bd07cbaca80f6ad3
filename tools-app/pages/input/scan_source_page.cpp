#include "tools-app/pages/input/scan_source_page.h"

#include "resources/pdfkorrin3/common.h"
#include "resources/pdfkorrin3/frame.h"
#include "resources/pdfkorrin3/icons.h"
#include "resources/pdfkorrin3/scanning.h"
#include "tools-app/settings/keys.h"
#include "tools-app/shell/wizard/wizard_frame.h"
#include "ui/draw/icons.h"
#include "ui/translation.h"

namespace {

// The page passes itself by as the buttons would.
constexpr int kCommandNext = IDC_WIZARD_NEXT;
constexpr int kCommandPrevious = IDC_WIZARD_PREVIOUS;
constexpr int kGroup = 0;
constexpr int kIconSize = 32;

std::wstring Describe(const ScanSourceEntry& source) {
  return Str_Format(L"%s: %s;\n%s: %s;", Ui_Translate(L"Manufacturer"),
                    source.description.empty() ? Ui_Translate(L"Unknown") : source.description,
                    Ui_Translate(L"Type"),
                    source.kind == ScanSourceKind::kTwain ? L"TWAIN" : L"WIA");
}

}  // namespace

CScanSourcePage::CScanSourcePage(CWizardFrame& frame)
    : CDialogPage(frame, L"Select Scan Source", IDD_SCAN_SOURCE) {}

void CScanSourcePage::OnInit() {
  list_.CreateInPlaceOf(Item(IDC_SCAN_SOURCE_LIST), kChildStyle | WS_TABSTOP);
  list_.Options().icon_size = kIconSize;
  SetResizeRules(
      {{IDC_PROMPT, kSizeX}, {IDC_SCAN_REFRESH, kMoveX}, {IDC_SCAN_SOURCE_LIST, kSizeX | kSizeY}});
  FindSources();
}

void CScanSourcePage::FindSources() {
  CScanSources sources;
  sources.Open();
  const ScanSourceEntry* chosen = sources.Select(App_GetSettings().GetInt(kKeyApplicationScanner));
  const int32_t id = chosen ? chosen->id : 0;
  App_GetSettings().SetInt(kKeyApplicationScanner, id);
  sources_ = sources.Entries();
  Fill(id);
}

void CScanSourcePage::Fill(int64_t selected_id) {
  list_.RemoveAll();
  list_.AddGroup(kGroup, Ui_Translate(L"All Available Import Sources"));
  for (const ScanSourceEntry& source : sources_) {
    list_.AddItem(Ui_Translate(source.name), Describe(source), {},
                  Ui_GetIcon(IDI_TOOL_SCAN, kIconSize), kGroup, source.id);
  }
  list_.Relayout();
  list_.SelectByData(selected_id);
  UpdateNext();
}

void CScanSourcePage::UpdateNext() {
  if (State() != PageState::kLeft) Frame().Host().EnableNext(CanGoNext() != PageMove::kRefuse);
}

PageMove CScanSourcePage::CanGoNext() {
  return list_.GetSelectedItem() || !OffersChoice() ? PageMove::kDefault : PageMove::kRefuse;
}

PageLeave CScanSourcePage::OnLeaveForward() {
  if (list_.GetSelectedItem())
    App_GetSettings().SetInt(kKeyApplicationScanner, list_.GetSelectedData());
  return PageLeave::kGoOn;
}

void CScanSourcePage::OnState(PageState state) {
  if (state == PageState::kLeft || OffersChoice()) return;
  PostCommand(state == PageState::kEnteredBackwards ? kCommandPrevious : kCommandNext);
}

bool CScanSourcePage::OnCommand(int id, int code) {
  if (id == IDC_SCAN_REFRESH) {
    FindSources();
  } else if (id == kCommandNext || id == kCommandPrevious) {
    // A posted command may come after the page was left.
    if (State() != PageState::kLeft)
      id == kCommandNext ? Frame().Host().OnNext() : Frame().Host().OnPrevious();
  } else {
    return CDialogPage::OnCommand(id, code);
  }
  return true;
}

MessageResult CScanSourcePage::OnNotify(NMHDR& header) {
  if (UiNotify::Match(header, GLN_SELCHANGE)) UpdateNext();
  const UiNotify* key = UiNotify::Match(header, GLN_KEYUP);
  if (UiNotify::Match(header, GLN_DBLCLK) || (key && key->first == VK_RETURN))
    PostCommand(kCommandNext);
  return kUnhandled;
}

void CScanSourcePage::Retranslate() {
  CDialogPage::Retranslate();
  Fill(list_.GetSelectedData());
}
