#pragma once

#include "tools-app/tools/send/send_mode.h"
#include "tools-app/tools/wizard_tool.h"

// Sends the input files by e-mail or uploads them. Save tells its listener the activity and the
// outcome.
class CSendFilesTool final : public CWizardTool {
 public:
  CSendFilesTool();

 private:
  bool Open(CStageListener&) override { return true; }
  bool Save(CStageListener& listener) override;

  // These stop at the first failure, and name what it concerns in `subject_`.
  ErrCode SendMail(SendMode mode, std::span<const WString> files);
  ErrCode UploadByFtp(std::span<const WString> files);
  ErrCode UploadByHttp(std::span<const WString> files);

  struct ServerKeys;
  template <typename Record>
  ErrCode ReadServer(const ServerKeys& keys, Record* record);
  ErrCode ReadField(WStringView key, std::span<char> field);

  WString subject_;
};
