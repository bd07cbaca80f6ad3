#include "tools-app/pages/select_tool_page.h"

#include "resources/pdfkorrin3/icons.h"
#include "resources/pdfkorrin3/pages.h"
#include "tools-app/pages/page_support.h"
#include "ui/draw/drawing.h"
#include "ui/translation.h"

namespace {

constexpr std::pair<ToolGroup, std::wstring_view> kGroups[] = {
    {ToolGroup::kCreatesPdf, L"Create a New PDF Document From:"},
    {ToolGroup::kReadsPdf, L"Add, Modify or Extract content from an existing PDF Document:"},
    {ToolGroup::kOther, L"Other Tools:"},
};

}  // namespace

CSelectToolPage::CSelectToolPage(CWizardFrame& frame) : CDialogPage(frame, {}, IDD_SELECT_TOOL) {}

void CSelectToolPage::OnInit() {
  description_.CreateInPlaceOf(Item(IDC_TOOL_DESCRIPTION));
  list_.CreateInPlaceOf(Item(IDC_TOOL_LIST), kChildStyle | WS_TABSTOP);
  list_.Options().icon_size = 48;
  list_.Options().row_gap = 8;
  start_font_ = Ui_CreateFont(L"Arial", 10, FW_BOLD);
  Button(IDOK).SetFont(start_font_.Get());
  Button(IDOK).SetIcon(IDI_START);
  SetResizeRules({{IDC_TOOL_LIST, kSizeX | kSizeY},
                  {IDC_TOOL_DESCRIPTION_LABEL, kMoveX},
                  {IDC_TOOL_DESCRIPTION, kMoveX | kSizeY},
                  {IDOK, kMoveX | kMoveY}});
  Fill(Settings().GetInt(kKeyLastSelectedWizard));
}

void CSelectToolPage::Fill(int64_t selected_tool) {
  list_.RemoveAll();
  for (const auto& [group, caption] : kGroups) {
    list_.AddGroup(static_cast<int>(group), Ui_Translate(caption));
    for (const auto& tool : Frame().Host().Tools().Tools()) {
      if (tool->Info().group == group)
        Ui_AddToolItem(list_, *tool, tool->Info().caption, static_cast<int>(group));
    }
  }
  list_.Relayout();
  list_.SelectByData(selected_tool);
  ShowSelection();
}

CWizardTool* CSelectToolPage::SelectedTool() const {
  return Frame().Host().Tools().FindById(static_cast<ToolId>(list_.GetSelectedData()));
}

void CSelectToolPage::ShowSelection() {
  CWizardTool* tool = SelectedTool();
  Item(IDOK).Enable(tool != nullptr);
  if (tool) Settings().SetInt(kKeyLastSelectedWizard, tool->Info().id);
  description_.SetTool(tool, Frame().Host());
}

void CSelectToolPage::OnShow(bool shown) {
  if (!shown) return;
  list_.Focus();
  // The selection was made while the list had the size of its template, and may have scrolled
  // it further than the page's list needs.
  list_.Relayout();
  if (const GroupListItem* item = list_.GetSelectedItem()) list_.EnsureVisible(*item);
}

bool CSelectToolPage::OnCommand(int id, int) {
  if (id == IDOK && SelectedTool()) Frame().Host().SelectTool(SelectedTool()->Info().id);
  return id == IDOK || id == IDCANCEL;
}

MessageResult CSelectToolPage::OnNotify(NMHDR& header) {
  if (UiNotify::Match(header, GLN_SELCHANGE)) ShowSelection();
  const UiNotify* key = UiNotify::Match(header, GLN_KEYUP);
  if (UiNotify::Match(header, GLN_DBLCLK) || (key && key->first == VK_RETURN)) PostCommand(IDOK);
  return kUnhandled;
}

void CSelectToolPage::Retranslate() {
  CDialogPage::Retranslate();
  Fill(list_.GetSelectedData());
}
