#include "tools-app/settings/command_line/run_command_line.h"

#include <algorithm>
#include <iterator>

#include "base/io/file_system.h"
#include "base/text/format.h"
#include "base/text/path.h"
#include "base/win/folders.h"
#include "base/win/version_resource.h"
#include "tools-app/settings/command_line/command_line.h"

namespace {

constexpr WStringView kUsageLines[] = {
    W("Usage: PDFKorrin3 TOOL /i:INPUT... [/il:LIST] [/x:EXCLUDED] [/r] [/s:OPTIONS] /o:OUTPUT"),
    W("  /i:INPUT     a file, or a pattern of * and ?; inputs are taken in the order given"),
    W("  /il:LIST     a text file that names one input a line; a name that is not a full path"),
    W("               is taken from the current folder, as on the command line"),
    W("  /x:EXCLUDED  a file or pattern that no input takes"),
    W("  /xl:LIST     accepted; it has no effect"),
    W("  /r           each input also takes what it names in every subfolder"),
    W("  /o:OUTPUT    the folder and name of what is written; the name may hold the macros"),
    W("               <File Name>, <Auto Number>, <Tool Name>, <Date>, <Date2>, <Date3>, <Year>,"),
    W("               <Month>, <Day>, <Time>, <Time2>, <Hour>, <Minute> and <Second>"),
    W("  /?           shows this text"),
    W("The tools:"),
};

constexpr WStringView kOptionsDocument = W("docs\\OPTIONS.md");

// In the package it is beside the program; in a build, some folders above it.
WString FindOptionsDocument() {
  WString folder = File_GetProgramFolder();
  while (!folder.empty()) {
    const WString path = Path_Join(folder, kOptionsDocument);
    if (File_Exists(path)) return path;
    const WStringView parent = Path_Folder(WStringView(folder).substr(0, folder.size() - 1));
    if (parent.size() >= folder.size()) break;
    folder = WString(parent);
  }
  return Str_Format(W("%s of the package"), kOptionsDocument);
}

void PrintUsage(const CommandLineToolNames& tool_names, const FailureReport& print) {
  print(Str_Format(W("PDFKorrin3, PDF-Korrin %s"), Sys_GetVersionText(W("ProductVersion"))));
  for (const WStringView line : std::span(kUsageLines).first(7)) print(line);
  print(Str_Format(W("  /s:OPTIONS   the options file; %s lists its keys"), FindOptionsDocument()));
  for (const WStringView line : std::span(kUsageLines).subspan(7)) print(line);
  for (const auto& [name, caption] : tool_names) print(Str_Format(W("  %-15s%s"), name, caption));
}

CommandLineExit Run(const CCommandLine& command, const CommandLineTool& tool,
                    const FailureReport& print) {
  size_t failures = 0;
  const FailureReport report = [&](WStringView text) {
    ++failures;
    print(text);
  };
  if (!command.ApplySettings(tool.settings, report, print)) return CommandLineExit::kFailed;
  std::vector<WString> left_out;
  const std::vector<WString> inputs = command.GatherInputs(report, print, &left_out);
  if (inputs.empty()) {
    // Each input that gave nothing has been named already.
    if (failures == 0) report(W("There are no input files."));
    return CommandLineExit::kFailed;
  }
  if (!tool.run(inputs, left_out, command.OptionsFile(), report, print) && failures == 0) {
    report(Str_Format(W("%s wrote nothing."), command.ToolName()));
  }
  return failures == 0 ? CommandLineExit::kDone : CommandLineExit::kFailed;
}

// Every word that is not understood, so that a script is mended in one go.
std::vector<WString> FindMisunderstood(const CCommandLine& command, const CommandLineTool& tool) {
  std::vector<WString> lines = command.FindMisunderstood();
  if (!command.HasOutput()) lines.push_back(W("The output is missing: name it with /o:."));
  if (tool.refuse) {
    if (std::optional<WString> why = tool.refuse(command.NamesInputs())) lines.push_back(*why);
  }
  if (command.HasOutput() && tool.describe_output_faults) {
    std::ranges::move(tool.describe_output_faults(command.Output(), command.ToolName()),
                      std::back_inserter(lines));
  }
  return lines;
}

}  // namespace

CommandLineExit App_RunCommandLine(WStringView line, const CommandLineToolFinder& find_tool,
                                   const CommandLineToolNames& tool_names,
                                   const FailureReport& print, const FailureReport& show) {
  WString fault;
  const std::optional<CCommandLine> command = CCommandLine::Parse(line, &fault);
  if (command && command->AsksForUsage()) {
    PrintUsage(tool_names, show);
    return CommandLineExit::kDone;
  }
  std::optional<CommandLineTool> tool;
  if (!command) {
    print(fault.empty() ? W("The command line is empty.") : fault);
  } else if (!command->NamesTool()) {
    print(W("The command line names no tool: it begins with a switch."));
  } else if (tool = find_tool(command->ToolName()); !tool) {
    print(
        Str_Format(W("'%s' is not a tool that runs from the command line."), command->ToolName()));
  }
  if (!tool) {
    PrintUsage(tool_names, print);
    return CommandLineExit::kBadUsage;
  }
  const std::vector<WString> misunderstood = FindMisunderstood(*command, *tool);
  for (const WString& text : misunderstood) print(text);
  return misunderstood.empty() ? Run(*command, *tool, print) : CommandLineExit::kBadUsage;
}
