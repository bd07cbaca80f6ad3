#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools-app/tools/tool_registry.h"

class CWizardFrame;
class CWizardPage;

using WizardPages = std::vector<std::unique_ptr<CWizardPage>>;
// Makes the pages of the frame's tool, in order.
using PageFactory = std::function<WizardPages(CWizardFrame&)>;

// What pages ask of the window around them, through Frame().Host().
class CWizardHost {
 public:
  virtual ~CWizardHost() = default;

  virtual const CToolRegistry& Tools() const = 0;
  virtual WizardPages MakePages(CWizardFrame& frame) const = 0;
  // Closes the current frame, whose pages live until the running handler has returned.
  virtual bool SelectTool(ToolId id) = 0;
  // Asks before the edits that the tool has not written are lost. False keeps them.
  virtual bool MayLeaveTool() = 0;

  // As if the button had been pressed.
  virtual bool OnNext() = 0;
  virtual bool OnPrevious() = 0;

  virtual void EnableNext(bool enabled) = 0;
  virtual void EnablePrevious(bool enabled) = 0;
  virtual void FocusPrevious() = 0;
  // The texts are English; an empty one restores the usual text.
  virtual void SetNextText(std::wstring_view text) = 0;
  virtual void SetCancelText(std::wstring_view text) = 0;

  void ResetButtonTexts() {
    SetNextText({});
    SetCancelText({});
  }
};
