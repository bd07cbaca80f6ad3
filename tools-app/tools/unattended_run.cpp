#include "tools-app/tools/unattended_run.h"

#include <algorithm>

#include "base/text/format.h"
#include "base/text/string_util.h"
#include "tools-app/model/items/mapped_file_node.h"
#include "tools-app/model/text/name_macros.h"

namespace {

constexpr WStringView kWrittenWithout = W("%s: written without %s, which cannot be read.");
constexpr WStringView kSentWithout = W("%s: sent without %s, which cannot be read.");

class CReportingListener final : public CStageListener {
 public:
  CReportingListener(std::span<const WString> inputs, const CSettingsTree& settings,
                     WStringView options, const FailureReport& report, const FailureReport& warn)
      : inputs_(inputs), settings_(settings), options_(options), report_(report), warn_(warn) {}

  // The inputs that failed, as the run named them.
  const std::vector<WString>& FailedInputs() const { return failed_inputs_; }

  void ReportFailure(ErrCode code, WStringView subject, WStringView details) override {
    report_(Describe(code, subject, details));
    const bool is_input = std::ranges::any_of(
        inputs_, [&](const WString& input) { return Str_EqualsNoCase(input, subject); });
    if (is_input && std::ranges::find(failed_inputs_, subject) == failed_inputs_.end())
      failed_inputs_.emplace_back(subject);
  }
  void ReportWarning(ErrCode code, WStringView subject, WStringView details) override {
    warn_(Describe(code, subject, details));
  }

 private:
  // A setting that has to change is named after the options file that sets it, as the file's
  // other faults are.
  WString Describe(ErrCode code, WStringView subject, WStringView details) const {
    const WString text = App_DescribeFailure(subject, code, details);
    const bool is_setting =
        !subject.empty() && settings_.GetEntry(subject).Kind() != SettingKind::kNull;
    return is_setting && !options_.empty() ? Str_Format(W("%s: %s"), options_, text) : text;
  }

  std::span<const WString> inputs_;
  const CSettingsTree& settings_;
  WStringView options_;
  const FailureReport& report_;
  const FailureReport& warn_;
  std::vector<WString> failed_inputs_;
};

bool Run(CWizardTool* tool, std::span<const WString> inputs, std::span<const WString> left_out,
         WStringView options, const FailureReport& report, const FailureReport& warn) {
  for (const WString& path : inputs) App_GetFileList().AddPath(path, true);
  CReportingListener listener(inputs, tool->Settings(), options, report, warn);
  const bool done = tool->Run(listener);
  // A file that gathers the sources and lacks one of them is not what was asked for, though it
  // is what could be made.
  if (!tool->GathersSources()) return done;
  std::vector<WString> missing(left_out.begin(), left_out.end());
  missing.insert(missing.end(), listener.FailedInputs().begin(), listener.FailedInputs().end());
  std::vector<WString> written;
  for (const ItemPtr& result : App_GetSecondFileList()) {
    if (const auto* file = result->As<CMappedFileNode>()) written.push_back(file->path.Path());
  }
  // What sends the files writes none.
  const bool sent = written.empty() && done;
  if (sent) written.emplace_back(tool->Info().internal_name);
  for (const WString& result : written) {
    for (const WString& source : missing)
      report(Str_Format(sent ? kSentWithout : kWrittenWithout, result, source));
  }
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
    const auto find_unknown_macros = [tool](WStringView output) {
      return Tool_FindUnknownMacros(output, tool->GetNameMacroMask());
    };
    return CommandLineTool{&tool->Settings(), std::bind_front(Run, tool), find_unknown_macros};
  };
  return App_RunCommandLine(line, find, names);
}
