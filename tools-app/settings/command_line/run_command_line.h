#pragma once

#include <optional>

#include "tools-app/settings/failure_report.h"
#include "tools-app/settings/settings_tree.h"

enum class CommandLineExit {
  kDone = 0,
  // An input, a page, the options file or an output failed.
  kFailed = 1,
  // The line cannot be read, names no tool that can run, or has no output.
  kBadUsage = 2,
};

// A tool as the command line sees it.
struct CommandLineTool {
  CSettingsTree* settings = nullptr;
  // Takes full paths. What fails on the way goes to App_ReportFailure, or is the result.
  std::function<ErrCode(std::span<const WString> inputs)> run;
};

// Empty when no tool that can run without windows has this name.
using CommandLineToolFinder = std::function<std::optional<CommandLineTool>(WStringView name)>;

CommandLineExit App_RunCommandLine(WStringView line, const CommandLineToolFinder& find_tool,
                                   const FailureReport& print = App_WriteStandardError);
