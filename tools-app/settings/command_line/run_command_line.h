#pragma once

#include <optional>

#include "tools-app/settings/failure_report.h"
#include "tools-app/settings/settings_tree.h"

enum class CommandLineExit {
  kDone = 0,
  // An input, a page, the options file or an output failed.
  kFailed = 1,
  // The line cannot be read, names no tool that can run, has no output, or holds a word that is
  // not understood.
  kBadUsage = 2,
};

// A tool as the command line sees it.
struct CommandLineTool {
  CSettingsTree* settings = nullptr;
  // Takes full paths, and what was named but cannot be found or read. False when anything
  // failed. `options` is the options file as given, if any: a report about one of its keys names
  // it first. `warn` takes what the user is to hear of although the run succeeds, which leaves
  // the exit code as it is.
  std::function<bool(std::span<const WString> inputs, std::span<const WString> left_out,
                     WStringView options, const FailureReport& report, const FailureReport& warn)>
      run;
  // Why the tool can do nothing of its job from the command line, if so; `names_inputs` tells
  // whether the line names any input.
  std::function<std::optional<WString>(bool names_inputs)> refuse;
  // Why no file can be written by the output path, one sentence a fault, if so; `tool_name` is
  // the tool as the line names it.
  std::function<std::vector<WString>(WStringView output, WStringView tool_name)>
      describe_output_faults;
};

// Empty when no tool that can run without windows has this name.
using CommandLineToolFinder = std::function<std::optional<CommandLineTool>(WStringView name)>;

// The tools that the usage text lists: each name with what it does.
using CommandLineToolNames = std::vector<std::pair<WString, WString>>;

CommandLineExit App_RunCommandLine(WStringView line, const CommandLineToolFinder& find_tool,
                                   const CommandLineToolNames& tool_names,
                                   const FailureReport& print = App_WriteStandardError,
                                   const FailureReport& show = App_WriteStandardOutput);
