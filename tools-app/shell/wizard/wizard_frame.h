#pragma once

#include "tools-app/controls/prompts/window_stage_listener.h"
#include "tools-app/shell/wizard/wizard_page_list.h"
#include "ui/viewport.h"

// The window of the current tool. It holds the pages, loads the tool's settings when it opens,
// stores them when it closes, and runs the tool's stages.
class CWizardFrame : public CControl {
 public:
  CWizardFrame(CWizardTool& tool, CWizardHost& host) : tool_(tool), host_(host) {}
  ~CWizardFrame() override;

  CWizardTool& Tool() const { return tool_; }
  CWizardHost& Host() const { return host_; }
  CWizardPageList& Pages() { return pages_; }

  // Makes the windows, hidden.
  bool Open(HWND parent, const RECT& bounds);
  // Leaves the current page and stores the settings. The pages live as long as the frame.
  void Close();
  void Retranslate();
  // Shows the page in the frame's view, which scrolls where the window is smaller than the page, so
  // that the control with the focus is always in sight.
  void ShowPage(CWindowRef page);

  // Each runs one stage on a worker thread and serves messages, with the main window disabled,
  // until it has ended. False when the wizard cannot go on.
  bool RunOpen(StageEvents events = {});
  bool RunProcess(StageEvents events = {});
  bool RunSave(StageEvents events = {});
  // The same for other long work of a page.
  bool RunOnWorker(const std::function<bool(CStageListener&)>& work, StageEvents events = {});

 protected:
  void OnSize(SIZE client) override;
  bool OnCommand(int id, int code) override;
  void OnPaint(CCanvas&, const RECT&) override {}

 private:
  CWizardTool& tool_;
  CWizardHost& host_;
  CWizardPageList pages_;
  CViewport view_;
  bool open_ = false;
};
