#pragma once

#include "tools-app/model/records/hyperlink_rule.h"
#include "tools-app/shell/wizard/wizard_page.h"

// The list of texts to find and of the links to lay over them. No two texts are equal.
class CTextSearchPage : public CDialogPage<> {
 public:
  explicit CTextSearchPage(CWizardFrame& frame);

  void Retranslate() override;
  PageMove CanGoNext() override { return rules_.empty() ? PageMove::kRefuse : PageMove::kDefault; }
  PageLeave OnLeaveForward() override;

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;
  MessageResult OnNotify(NMHDR& header) override;
  void OnState(PageState state) override;

 private:
  CListView List() const;
  bool IsCaseSensitive() const;
  bool HasDuplicates(std::span<const HyperlinkRule> rules) const;
  // An index behind the last rule adds one.
  void EditRule(size_t index);
  void RemoveRule();
  void OnCaseSensitiveClicked();
  void LoadRules();
  void ShowRules();
  void UpdateButtons();

  std::vector<HyperlinkRule> rules_;
};
