#include "tools-app/settings/command_line/run_command_line.h"

#include "base/text/format.h"
#include "tools-app/settings/command_line/command_line.h"

namespace {

CommandLineExit Run(const CCommandLine& command, const CommandLineTool& tool,
                    const FailureReport& print) {
  size_t failures = 0;
  const FailureReport report = [&](WStringView text) {
    ++failures;
    print(text);
  };
  if (!command.ApplySettings(tool.settings, report)) return CommandLineExit::kFailed;
  const std::vector<WString> inputs = command.GatherInputs(report);
  if (inputs.empty()) {
    report(W("There are no input files."));
    return CommandLineExit::kFailed;
  }
  if (!tool.run(inputs, report, print) && failures == 0) {
    report(Str_Format(W("%s wrote nothing."), command.ToolName()));
  }
  return failures == 0 ? CommandLineExit::kDone : CommandLineExit::kFailed;
}

}  // namespace

CommandLineExit App_RunCommandLine(WStringView line, const CommandLineToolFinder& find_tool,
                                   const FailureReport& print) {
  const std::optional<CCommandLine> command = CCommandLine::Parse(line);
  if (!command) {
    print(
        W("The command line cannot be read. Usage: PDFKorrin3 TOOL /i:input /o:output "
          "[/il:list] [/x:exclusion] [/r] [/s:options]"));
  } else if (const std::optional<CommandLineTool> tool = find_tool(command->ToolName()); !tool) {
    print(
        Str_Format(W("'%s' is not a tool that runs from the command line."), command->ToolName()));
  } else if (!command->HasOutput()) {
    print(W("The output is missing: name it with /o:."));
  } else {
    return Run(*command, *tool, print);
  }
  return CommandLineExit::kBadUsage;
}
