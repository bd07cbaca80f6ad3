#pragma once

#include "tools-app/settings/command_line/run_command_line.h"
#include "tools-app/tools/tool_registry.h"

// Runs the tool that a command line names, on this thread and without a window.
CommandLineExit Tool_RunCommandLine(const CToolRegistry& tools, WStringView line);
