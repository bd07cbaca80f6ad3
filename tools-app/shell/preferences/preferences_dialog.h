#pragma once

#include "tools-app/controls/basic/tab_strip.h"
#include "tools-app/shell/preferences/about_page.h"
#include "tools-app/shell/preferences/language_page.h"

// "Preferences...": the language and about pages. A language change takes effect at once.
class CPreferencesDialog : public CAppDialog {
 public:
  explicit CPreferencesDialog(std::function<void()> on_language_changed);

  void Retranslate() override;

 protected:
  void OnInit() override;

 private:
  CTabStrip tabs_;
  CLanguagePage language_page_;
  CAboutPage about_page_;
};
