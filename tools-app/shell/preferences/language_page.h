#pragma once

#include <functional>

#include "tools-app/controls/basic/app_dialog.h"

// Lists the built-in texts and the language files, with the current one in bold.
class CLanguagePage : public CAppDialog {
 public:
  explicit CLanguagePage(std::function<void()> on_language_changed);

  void Retranslate() override;

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;
  MessageResult OnNotify(NMHDR& header) override;

 private:
  CListView List() const;
  bool CanSetDefault() const;
  void SetAsDefault();
  void FollowRegionalSettings(bool follow);
  void UpdateButtons();

  std::function<void()> on_language_changed_;
  CScopedFont bold_font_;
};
