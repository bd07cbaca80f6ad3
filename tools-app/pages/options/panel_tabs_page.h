#pragma once

#include "tools-app/controls/basic/tab_strip.h"
#include "tools-app/panels/option_panel.h"
#include "tools-app/shell/wizard/wizard_page.h"

// Option panels on tabs. A panel is loaded when it comes into view and saved when it leaves.
class CPanelTabsPage final : public CWindowPage {
 public:
  // A changed setting marks the tool with `change`.
  CPanelTabsPage(CWizardFrame& frame, std::wstring_view title, ToolState change)
      : CWindowPage(frame, title), change_(change) {}

  // Before the window is made. The panel gets the tool's settings and the further arguments.
  template <typename Panel, typename... Arguments>
  void AddPanel(std::wstring_view caption, Arguments... arguments) {
    tabs_.push_back({caption, std::make_unique<Panel>(Settings(), arguments...)});
  }

  void Retranslate() override;

 private:
  struct Tab {
    std::wstring_view caption;
    std::unique_ptr<COptionPanel> panel;
  };

  void OnCreate() override;
  void OnSize(SIZE /*client*/) override { strip_.SetBounds(ClientRect()); }
  MessageResult OnNotify(NMHDR& header) override;
  void OnState(PageState state) override;
  // A panel that lacks a required field is shown, and the page stays.
  PageLeave OnLeaveForward() override;
  void SaveLoadedPanel();
  void LoadPanel(size_t index);

  ToolState change_;
  CTabStrip strip_;
  std::vector<Tab> tabs_;
  COptionPanel* loaded_ = nullptr;
};
