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
  // Takes full paths. False when anything failed. `warn` takes what the user is to hear of
  // although the run succeeds, which leaves the exit code as it is.
  std::function<bool(std::span<const WString> inputs, const FailureReport& report,
                     const FailureReport& warn)>
      run;
};

// Empty when no tool that can run without windows has this name.
using CommandLineToolFinder = std::function<std::optional<CommandLineTool>(WStringView name)>;

CommandLineExit App_RunCommandLine(WStringView line, const CommandLineToolFinder& find_tool,
                                   const FailureReport& print = App_WriteStandardError);
