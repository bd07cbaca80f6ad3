#pragma once

#include "tools-app/shell/wizard/wizard_host.h"

// Shows the main frame and returns the exit code once it is closed.
int App_Run(CToolRegistry& tools, PageFactory make_pages, int show_command);
