#pragma once

#include "tools-app/controls/basic/app_dialog.h"
#include "tools-app/controls/pickers/color_picker.h"
#include "tools-app/model/records/hyperlink_rule.h"

// Adds a rule or, given one with a text, edits it. What it does not show passes through.
class CTextSearchDialog : public CAppDialog {
 public:
  explicit CTextSearchDialog(HyperlinkRule rule = {});
  ~CTextSearchDialog() override;

  const HyperlinkRule& Rule() const { return rule_; }

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;
  MessageResult OnNotify(NMHDR& header) override;

 private:
  bool Accept();

  HyperlinkRule rule_;
  CColorPicker color_;
};

// Whether an address begins like "https:" or "mailto:", and not like "host:8080".
bool Ui_HasUrlScheme(std::wstring_view address);
