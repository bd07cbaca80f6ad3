#include "tools-app/tools/unattended_run.h"

#include <algorithm>
#include <vector>

#include "base/io/file_system.h"
#include "base/text/format.h"
#include "base/text/path.h"
#include "base/text/string_util.h"
#include "tools-app/model/text/output_name.h"
#include "tools-app/settings/failure_report.h"
#include "tools-app/settings/keys.h"

namespace {

class CReportingListener final : public CStageListener {
 public:
  CReportingListener(const CSettingsTree& settings, WStringView options,
                     const FailureReport& report, const FailureReport& warn)
      : settings_(settings), options_(options), report_(report), warn_(warn) {}

  void ReportFailure(ErrCode code, WStringView subject, WStringView details) override {
    report_(Describe(code, subject, details));
  }
  void ReportWarning(ErrCode code, WStringView subject, WStringView details) override {
    warn_(Describe(code, subject, details));
  }
  void ReportFailureText(WStringView line) override { report_(line); }

 private:
  // A setting that has to change is named after the options file that sets it, as the file's
  // other faults are.
  WString Describe(ErrCode code, WStringView subject, WStringView details) const {
    const WString text = App_DescribeFailure(subject, code, details);
    const bool is_setting =
        !subject.empty() &&
        settings_.GetEntry(App_SubjectKey(subject)).Kind() != SettingKind::kNull;
    return is_setting && !options_.empty() ? Str_Format(W("%s: %s"), options_, text) : text;
  }

  const CSettingsTree& settings_;
  WStringView options_;
  const FailureReport& report_;
  const FailureReport& warn_;
};

// Each file written under another name than the output that the line names: a number that an
// existing file or a device's name made it take, an extension, a macro, another folder.
void TellWritten(const CWizardTool& tool) {
  const CSettingsTree& settings = tool.Settings();
  const WString asked = Path_Key(Path_Join(settings.GetText(kKeyGeneralDestinationFolderName),
                                           settings.GetText(kKeyGeneralDestinationFileName)));
  std::vector<WString> lines;
  for (const WString& path : tool.Written()) {
    if (Path_Key(path) != asked) lines.push_back(Str_Format(W("Written: %s"), path));
  }
  // A split of thousands of pages names thousands of files.
  App_WriteStandardOutputLines(lines);
}

bool Run(CWizardTool* tool, std::span<const WString> inputs, std::span<const WString> left_out,
         WStringView options, const FailureReport& report, const FailureReport& warn) {
  // Only a window shows the size and the times; a tool stamps each file that it reads.
  for (const WString& path : inputs) App_GetFileList().AddPath(path, false);
  CReportingListener listener(tool->Settings(), options, report, warn);
  tool->WarnUnattended(listener);
  const bool done = tool->Run(listener);
  // The command line's own inputs that were not found, then those that the run could not read, in
  // the order that their errors were named.
  std::vector<WString> missing(left_out.begin(), left_out.end());
  for (const WString& path : tool->FailedInputs()) {
    if (std::ranges::find(missing, path) == missing.end()) missing.push_back(path);
  }
  tool->ReportMissingSources(listener, done, missing);
  TellWritten(*tool);
  return done;
}

}  // namespace

CommandLineExit Tool_RunCommandLine(const CToolRegistry& tools, WStringView line) {
  CommandLineToolNames names;
  for (const std::unique_ptr<CWizardTool>& tool : tools.Tools()) {
    if (tool->Info().group != ToolGroup::kSelection)
      names.emplace_back(tool->Info().internal_name, tool->Info().caption);
  }
  const auto find = [&](WStringView name) -> std::optional<CommandLineTool> {
    CWizardTool* tool = tools.FindByName(name);
    if (!tool || tool->Info().group == ToolGroup::kSelection) return std::nullopt;
    const auto describe_output_faults = [tool](WStringView output, WStringView tool_name) {
      std::vector<WString> lines;
      const WString where = W("/o:") + WString(output);
      for (const OutputNameFault& fault :
           Tool_FindOutputNameFaults(output, tool->GetNameMacroMask()))
        lines.push_back(
            Tool_DescribeOutputNameFault(fault, where, tool_name, tool->GetNameMacroMask()));
      return lines;
    };
    const auto refuse = [tool](bool names_inputs) -> std::optional<WString> {
      const ErrCode code = tool->CheckUnattended(names_inputs);
      if (!Err_Failed(code)) return std::nullopt;
      return App_DescribeFailure(tool->Info().internal_name, code);
    };
    return CommandLineTool{&tool->Settings(), std::bind_front(Run, tool), refuse,
                           describe_output_faults};
  };
  return App_RunCommandLine(line, find, names);
}
