#include "base/win/private_temp_folder.h"
#include "tools-app/pages/tool_pages.h"
#include "tools-app/settings/application_object.h"
#include "tools-app/settings/command_line/command_line.h"
#include "tools-app/shell/app_run.h"
#include "tools-app/tools/unattended_run.h"

// COM is started by what needs it: an apartment has a window, and the command line needs none.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, wchar_t* command_line, int show_command) {
  const CPrivateTempFolder temp_folder(CPrivateTempFolder::kKorrin);
  const bool unattended = CCommandLine::IsRequested(command_line);
  CApplicationObject application(unattended);
  CToolRegistry tools;
  if (unattended) {
    return static_cast<int>(Tool_RunCommandLine(tools, command_line));
  }
  return application.BecomeInteractive() ? App_Run(tools, Ui_MakeToolPages, show_command) : 0;
}
