#pragma once

#include "tools-app/shell/wizard/wizard_host.h"
#include "ui/control.h"

// The description pane of the tool-selection page: a tool's title and the steps of its wizard.
class CToolHeader : public CControl {
 public:
  // Null shows the invitation to select a tool.
  void SetTool(CWizardTool* tool, CWizardHost& host);

 protected:
  void OnCreate() override;
  void OnPaint(CCanvas& canvas, const RECT& client) override;

 private:
  void PaintSteps(HDC dc, RECT area) const;

  // In English, so that a repaint follows the language.
  std::wstring title_ = L"Select the Tool...";
  std::vector<std::wstring> steps_;
  CScopedFont title_font_;
  CScopedFont label_font_;
  CScopedFont step_font_;
};

// The header text, or the caption of a tool that has none; in English.
std::wstring_view Tool_GetHeading(const CWizardTool& tool);
