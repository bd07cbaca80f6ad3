#include "tools-app/controls/file_list/page_range_dialog.h"

#include "resources/pdfkorrin3/icons.h"
#include "resources/pdfkorrin3/lists.h"
#include "tools-app/controls/prompts/ui_requests.h"
#include "tools-app/model/items/item_walks.h"
#include "ui/draw/drawing.h"
#include "ui/translation.h"

bool Ui_RefuseUnusableRanges(std::wstring_view text, uint32_t page_count) {
  std::wstring lines;
  for (const WString& line : Tool_DescribeUnusableRangeParts(text, page_count))
    lines += (lines.empty() ? L"" : L"\n") + line;
  if (lines.empty()) return false;
  App_MessageBoxF(kBoxError | kBoxOk, L"%s\n\nPlease correct the page range(s).", lines);
  return true;
}

CPageRangeDialog::CPageRangeDialog(CItemNode& item)
    : CAppDialog(IDD_PAGE_RANGES), item_(item), ranges_(*Ui_GetItemPageRanges(&item)) {}

void CPageRangeDialog::OnInit() {
  if (Ui_GetInputFileItem(&item_, false)) SetText(Ui_Translate(L"Edit the Image's Page Range(s)"));
  Picture().SetIcon(IDI_PAGE_RANGES);
  bold_font_ = Ui_DeriveFont(Font(), FW_BOLD);
  Item(IDC_RANGES_FILE).SetFont(bold_font_.Get());
  Item(IDC_RANGES_FILE).SetText(Ui_GetItemFileRecord(&item_)->GetOrMain(PathRole::kShown).Text());
  Item(IDC_RANGES_ALL).SetText(Ui_Format(L"All: %d page(s)", ranges_.GetPageCount()));
  Item(IDC_RANGES_TEXT).SetText(ranges_.Format());
  const bool custom = ranges_.GetKind() == PageRangeKind::kExactly;
  CheckIndex({IDC_RANGES_ALL, IDC_RANGES_CUSTOM}, custom);
  SetInitialFocus(custom ? IDC_RANGES_TEXT : IDC_RANGES_ALL);
  UpdateControls();
}

void CPageRangeDialog::UpdateControls() const {
  const bool custom = Item(IDC_RANGES_CUSTOM).IsChecked();
  Item(IDC_RANGES_TEXT).Enable(custom);
  Item(IDOK).Enable(!custom || !Item(IDC_RANGES_TEXT).Text().empty());
}

bool CPageRangeDialog::Apply() {
  CPageSelection selection(PageRangeKind::kAll);
  const uint32_t pages = ranges_.GetPageCount();
  if (Item(IDC_RANGES_CUSTOM).IsChecked() &&
      (!selection.Parse(Item(IDC_RANGES_TEXT).Text(), pages) || selection.CountPages(pages) == 0)) {
    return false;
  }
  ranges_.SetSelection(std::move(selection));
  return true;
}

bool CPageRangeDialog::OnCommand(int id, int code) {
  if (id == IDC_RANGES_ALL || id == IDC_RANGES_CUSTOM ||
      (id == IDC_RANGES_TEXT && code == EN_CHANGE)) {
    UpdateControls();
  }
  if (id != IDOK) return CAppDialog::OnCommand(id, code);
  const CWindowRef field = Item(IDC_RANGES_TEXT);
  // Every part that selects nothing is named, though the others select pages.
  if (Item(IDC_RANGES_CUSTOM).IsChecked() &&
      Ui_RefuseUnusableRanges(field.Text(), ranges_.GetPageCount())) {
    Send(WM_NEXTDLGCTL, field.Handle(), TRUE);
    return true;
  }
  if (Apply()) return CAppDialog::OnCommand(id, code);

  const std::wstring hint = Ui_Format(L"Please enter pages from 1 to %d.", ranges_.GetPageCount());
  EDITBALLOONTIP tip = {sizeof(tip), L"", hint.c_str(), TTI_NONE};
  Send(WM_NEXTDLGCTL, field.Handle(), TRUE);
  if (!field.Send(EM_SHOWBALLOONTIP, 0, &tip)) MessageBeep(MB_ICONWARNING);
  return true;
}

CPageRangeEditDialog::CPageRangeEditDialog(CDocumentItem& document)
    : CAppDialog(IDD_PAGE_RANGES_EDIT), ranges_(Tool_GetPageList(document)) {}

void CPageRangeEditDialog::OnInit() {
  Picture().SetIcon(IDI_PAGE_RANGES);
  Item(IDC_RANGES_TEXT).SetText(ranges_.Format());
  Item(IDOK).Enable(!ranges_.Format().empty());
}

bool CPageRangeEditDialog::OnCommand(int id, int code) {
  const std::wstring text = Item(IDC_RANGES_TEXT).Text();
  if (id == IDC_RANGES_TEXT && code == EN_CHANGE) Item(IDOK).Enable(!text.empty());
  if (id == IDOK && Ui_RefuseUnusableRanges(text, ranges_.GetPageCount())) {
    Send(WM_NEXTDLGCTL, Item(IDC_RANGES_TEXT).Handle(), TRUE);
    return true;
  }
  if (id == IDOK) {
    ranges_.Set(PageRangeKind::kExactly, text);
    if (ranges_.CountPages() == 0) ranges_.SetKind(PageRangeKind::kNone);
  }
  return CAppDialog::OnCommand(id, code);
}
