#pragma once

#include <optional>

#include "tools-app/controls/prompts/ui_requests.h"
#include "tools-app/shell/frame/tool_host_panel.h"

// The program's one top-level window: the command bar above the tool host. Its end ends the
// message loop.
class CMainFrame : public CControl {
 public:
  CMainFrame(CToolRegistry& tools, PageFactory make_pages);

  // At the bounds that the settings hold.
  bool Open(int show_command);
  bool SelectTool(ToolId id) { return host_.SelectTool(id); }
  bool PreTranslateMessage(MSG& message);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnSize(SIZE client) override;
  bool OnCommand(int id, int code) override;
  MessageResult OnMessage(const WindowMessage& message) override;
  void OnPaint(CCanvas&, const RECT&) override {}

 private:
  void ShowPreferences();
  void RememberBounds();

  CButtonBar command_bar_;
  CToolHostPanel host_;
  std::optional<CUiRequestHost> requests_;
  HACCEL accelerators_ = nullptr;
  RECT restored_bounds_ = {};
  CWindowRef last_focus_;
};
