#include "tools-app/pages/hyperlinks/text_search_page.h"

#include <unordered_set>

#include "base/text/string_util.h"
#include "resources/pdfkorrin3/text_search.h"
#include "tools-app/controls/prompts/ui_requests.h"
#include "tools-app/pages/hyperlinks/text_search_dialog.h"
#include "tools-app/shell/wizard/wizard_frame.h"

namespace {

enum Column { kTextColumn, kHyperlinkColumn };

void Warn(std::wstring_view text) { App_AskMessageText(kBoxWarning | kBoxOk, text); }

}  // namespace

CTextSearchPage::CTextSearchPage(CWizardFrame& frame)
    : CDialogPage(frame, L"Setup text search/hyperlink", IDD_TEXT_SEARCH_PAGE) {}

void CTextSearchPage::Retranslate() {
  CDialogPage::Retranslate();
  List().SetColumnTitle(kTextColumn, Ui_Translate(L"Text to Search"));
  List().SetColumnTitle(kHyperlinkColumn, Ui_Translate(L"Hyperlink to Insert"));
  if (State() != PageState::kLeft) UpdateButtons();
}

// No other page of the tool opens the documents.
PageLeave CTextSearchPage::OnLeaveForward() {
  return Frame().RunOpen() ? PageLeave::kGoOn : PageLeave::kStayAndFail;
}

void CTextSearchPage::OnInit() {
  Caption(IDC_RULES_CAPTION, CaptionStyle::kBanner);
  List().AddExStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  for (const Column column : {kTextColumn, kHyperlinkColumn}) {
    List().InsertColumn(column, {}, ClientRect().right / 2);
  }
  SetResizeRules({{IDC_RULES_CAPTION, kSizeX},
                  {IDC_RULES_LIST, kSizeX | kSizeY},
                  {IDC_RULES_ADD, kMoveX},
                  {IDC_RULES_EDIT, kMoveX},
                  {IDC_RULES_REMOVE, kMoveX},
                  {IDC_BOTTOM_LINE, kMoveX},
                  {IDC_RULES_CASE_SENSITIVE, kMoveX}});
  Retranslate();
}

bool CTextSearchPage::OnCommand(int id, int code) {
  if (code != BN_CLICKED) return false;
  switch (id) {
    case IDC_RULES_ADD:
      EditRule(rules_.size());
      return true;
    case IDC_RULES_EDIT:
      if (List().Selection() >= 0) EditRule(List().Selection());
      return true;
    case IDC_RULES_REMOVE:
      RemoveRule();
      return true;
    case IDC_RULES_CASE_SENSITIVE:
      OnCaseSensitiveClicked();
      return true;
    default:
      return CDialogPage::OnCommand(id, code);
  }
}

MessageResult CTextSearchPage::OnNotify(NMHDR& header) {
  if (header.idFrom != IDC_RULES_LIST) return kUnhandled;
  if (header.code == LVN_ITEMCHANGED) UpdateButtons();
  if (header.code == NM_DBLCLK) PostCommand(IDC_RULES_EDIT);
  return kUnhandled;
}

void CTextSearchPage::OnState(PageState state) {
  if (state == PageState::kLeft) {
    Tool_StoreHyperlinkRules(Settings(), rules_, IsCaseSensitive());
  } else {
    LoadRules();
  }
}

CListView CTextSearchPage::List() const { return CListView(Item(IDC_RULES_LIST)); }

bool CTextSearchPage::IsCaseSensitive() const { return Item(IDC_RULES_CASE_SENSITIVE).IsChecked(); }

bool CTextSearchPage::HasDuplicates(std::span<const HyperlinkRule> rules) const {
  const bool exact = IsCaseSensitive();
  std::unordered_set<WString> texts;
  for (const HyperlinkRule& rule : rules) texts.insert(exact ? rule.text : Str_ToLower(rule.text));
  return texts.size() != rules.size();
}

void CTextSearchPage::EditRule(size_t index) {
  const bool adding = index == rules_.size();
  std::vector<HyperlinkRule> edited = rules_;
  if (adding) edited.emplace_back();
  CTextSearchDialog dialog(edited[index]);
  if (dialog.RunModal() != IDOK) return;
  edited[index] = dialog.Rule();
  if (HasDuplicates(edited) && !HasDuplicates(rules_)) {
    if (IsCaseSensitive()) return Warn(L"The text is already in the list.");
    return Warn(adding ? L"The text is already in the list in another case. Check 'The search is "
                         L"Case Sensitive' to add it."
                       : L"The text is already in the list in another case. Check 'The search is "
                         L"Case Sensitive' to keep it.");
  }
  rules_ = std::move(edited);
  ShowRules();
  List().Select(static_cast<int>(index));
}

void CTextSearchPage::RemoveRule() {
  const int row = List().Selection();
  if (row < 0) return;
  rules_.erase(rules_.begin() + row);
  ShowRules();
}

void CTextSearchPage::OnCaseSensitiveClicked() {
  if (IsCaseSensitive() || !HasDuplicates(rules_)) return;
  Warn(
      L"The search must stay case sensitive, because the list holds texts that differ only in "
      L"case.");
  Item(IDC_RULES_CASE_SENSITIVE).SetChecked(true);
}

void CTextSearchPage::LoadRules() {
  Item(IDC_RULES_CASE_SENSITIVE).SetChecked(Tool_LoadHyperlinkRules(Settings(), &rules_));
  ShowRules();
}

void CTextSearchPage::ShowRules() {
  const CListView list = List();
  list.Clear();
  for (const HyperlinkRule& rule : rules_) {
    list.SetCell(list.InsertRow(list.Count(), rule.text), kHyperlinkColumn, rule.hyperlink);
  }
  UpdateButtons();
}

void CTextSearchPage::UpdateButtons() {
  EnableItems({IDC_RULES_EDIT, IDC_RULES_REMOVE}, List().Selection() >= 0);
  Frame().Host().EnableNext(!rules_.empty());
  Caption(IDC_RULES_CAPTION, CaptionStyle::kBanner).SetSubText(Ui_ItemCountText(rules_.size()));
}
