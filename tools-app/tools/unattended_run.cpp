#include "tools-app/tools/unattended_run.h"

namespace {

class CReportingListener final : public CStageListener {
 public:
  CReportingListener(const FailureReport& report, const FailureReport& warn)
      : report_(report), warn_(warn) {}

  void ReportFailure(ErrCode code, WStringView subject, WStringView details) override {
    report_(App_DescribeFailure(subject, code, details));
  }
  void ReportWarning(ErrCode code, WStringView subject) override {
    warn_(App_DescribeFailure(subject, code));
  }

 private:
  const FailureReport& report_;
  const FailureReport& warn_;
};

bool Run(CWizardTool* tool, std::span<const WString> inputs, const FailureReport& report,
         const FailureReport& warn) {
  for (const WString& path : inputs) App_GetFileList().AddPath(path, true);
  CReportingListener listener(report, warn);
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
