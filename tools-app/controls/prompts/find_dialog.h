#pragma once

#include <functional>

#include "tools-app/controls/basic/app_dialog.h"
#include "tools-app/controls/basic/wait_animation.h"

// "Find Bookmark...". It stays open between searches and remembers the last text.
class CFindDialog : public CAppDialog {
 public:
  // Searches for a wildcard pattern, from the top or from the last hit; true for a hit.
  using Search = std::function<bool(const std::wstring& pattern, bool restart)>;

  explicit CFindDialog(Search search);

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;

 private:
  void Find();
  void UpdateButton();

  Search search_;
  CWaitAnimation animation_;
  bool restart_ = true;
};
