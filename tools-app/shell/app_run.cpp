#include "tools-app/shell/app_run.h"

#include "base/scope_exit.h"
#include "tools-app/shell/frame/main_frame.h"
#include "tools-app/shell/pdf_save/pdf_save_dialog.h"
#include "ui/message_loop.h"
// After windows.h.
#include <ole2.h>

int App_Run(CToolRegistry& tools, PageFactory make_pages, int show_command) {
  OleInitialize(nullptr);
  const CScopeExit end_ole([] { OleUninitialize(); });
  const INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES | ICC_DATE_CLASSES |
                                                               ICC_USEREX_CLASSES |
                                                               ICC_COOL_CLASSES};
  InitCommonControlsEx(&controls);
  PDFW_SetSaveDialog(App_RunPdfSaveDialog);

  CMainFrame frame(tools, std::move(make_pages));
  if (!frame.Open(show_command)) return 0;
  const CScopedMessageFilter filter(
      [&](MSG& message) { return frame.PreTranslateMessage(message); });
  return Ui_RunMessageLoop();
}
