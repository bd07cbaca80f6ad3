#pragma once

#include "tools-app/tools/wizard_tool.h"

// Owns the tools, in the order in which they are offered.
class CToolRegistry {
 public:
  CToolRegistry();

  const std::vector<std::unique_ptr<CWizardTool>>& Tools() const { return tools_; }
  // Null when there is none. Names match in any case.
  CWizardTool* FindById(ToolId id) const;
  CWizardTool* FindByName(WStringView internal_name) const;

 private:
  std::vector<std::unique_ptr<CWizardTool>> tools_;
};
