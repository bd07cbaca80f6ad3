#pragma once

#include "tools-app/settings/keys.h"
#include "tools-app/tools/wizard_tool.h"

// What the window shows while no real tool is chosen. It runs no stages.
class CSelectWizardTool final : public CWizardTool {
 public:
  CSelectWizardTool()
      : CWizardTool({.id = ToolId::kSelectWizard,
                     .internal_name = W("SelectWizard"),
                     .group = ToolGroup::kSelection,
                     .caption = W("Select the Tool..."),
                     .header_text = W("Please select the required option and select Start...")},
                    {kKeyLastSelectedWizard}) {}

  // The tool that is chosen next starts without inputs.
  void Activate() override {
    const auto lock = App_GetFileList().Lock();
    App_GetFileList().DeleteAll();
    App_GetSecondFileList().DeleteAll();
  }
};
