#pragma once

#include "tools-app/shell/frame/button_bar.h"
#include "tools-app/shell/frame/page_title_label.h"
#include "tools-app/shell/frame/tool_title.h"
#include "tools-app/shell/wizard/wizard_frame.h"

// Shows the current tool: its title, the page's title, its frame and the navigation bar.
class CToolHostPanel : public CControl, public CWizardHost {
 public:
  using ToolChanged = std::function<void(ToolId)>;

  CToolHostPanel(CToolRegistry& tools, PageFactory make_pages, ToolChanged on_tool_changed);

  void Retranslate();
  // Stores the tool's settings.
  void CloseTool();
  // Asks before the tool shown goes with edits that it has not written. False stays.
  bool MayLeaveTool() override;
  // Escape on a page: the navigation bar's Cancel button, where it is shown and enabled. False
  // where the tool has no navigation bar, which leaves the key to the page.
  bool PressCancel();
  // The titles and the navigation bar, with a strip between them in which the page scrolls.
  int SmallestHeight() const;

  const CToolRegistry& Tools() const override { return tools_; }
  WizardPages MakePages(CWizardFrame& frame) const override { return make_pages_(frame); }
  bool SelectTool(ToolId id) override;
  bool OnNext() override;
  bool OnPrevious() override;
  void EnableNext(bool enabled) override;
  void EnablePrevious(bool enabled) override;
  void FocusPrevious() override;
  void SetNextText(std::wstring_view text) override;
  void SetCancelText(std::wstring_view text) override;

 protected:
  void OnCreate() override;
  void OnSize(SIZE) override { Layout(); }
  bool OnCommand(int id, int code) override;
  void OnPaint(CCanvas&, const RECT&) override {}

 private:
  void Layout();
  RECT FrameRect() const;
  void UpdateTitles();
  void UpdateButtons();

  CToolRegistry& tools_;
  PageFactory make_pages_;
  ToolChanged on_tool_changed_;
  CToolTitle tool_title_;
  CPageTitleLabel page_title_;
  CButtonBar navigation_bar_;
  std::unique_ptr<CWizardFrame> frame_;
  // A page may switch the tool from one of its own handlers, so its frame goes a little later.
  std::vector<std::unique_ptr<CWizardFrame>> closed_frames_;
};
