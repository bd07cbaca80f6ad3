#pragma once

#include "tools-app/controls/pickers/group_list.h"
#include "tools-app/shell/wizard/tool_header.h"
#include "tools-app/shell/wizard/wizard_page.h"

// Lists the tools in their groups, describes the selected one and starts it.
class CSelectToolPage final : public CDialogPage<> {
 public:
  explicit CSelectToolPage(CWizardFrame& frame);

  void Retranslate() override;

 private:
  void OnInit() override;
  void OnShow(bool shown) override;
  bool OnCommand(int id, int code) override;
  MessageResult OnNotify(NMHDR& header) override;

  void Fill(int64_t selected_tool);
  void ShowSelection();
  CWizardTool* SelectedTool() const;

  CScopedFont start_font_;
  CToolHeader description_;
  CGroupList list_;
};
