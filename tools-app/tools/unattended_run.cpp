#include "tools-app/tools/unattended_run.h"

namespace {

class CReportingListener final : public CStageListener {
 public:
  explicit CReportingListener(const FailureReport& report) : report_(report) {}

  void ReportFailure(ErrCode code, WStringView subject, WStringView details) override {
    report_(App_DescribeFailure(subject, code, details));
  }

 private:
  const FailureReport& report_;
};

bool Run(CWizardTool* tool, std::span<const WString> inputs, const FailureReport& report) {
  for (const WString& path : inputs) App_GetFileList().AddPath(path, true);
  CReportingListener listener(report);
  return tool->Run(listener);
}

}  // namespace

CommandLineExit Tool_RunCommandLine(const CToolRegistry& tools, WStringView line) {
  return App_RunCommandLine(line, [&](WStringView name) -> std::optional<CommandLineTool> {
    CWizardTool* tool = tools.FindByName(name);
    if (!tool || tool->Info().group == ToolGroup::kSelection) return std::nullopt;
    return CommandLineTool{&tool->Settings(), std::bind_front(Run, tool)};
  });
}
