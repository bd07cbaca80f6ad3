#pragma once

#include "net/wrl.h"
#include "tools-app/tools/send/send_mode.h"
#include "tools-app/tools/wizard_tool.h"

// Sends the input files by e-mail or uploads them. Save tells its listener the activity and the
// outcome.
class CSendFilesTool final : public CWizardTool {
 public:
  CSendFilesTool();

  struct ServerKeys;

 private:
  // One mail, or one upload, takes all the files.
  bool GathersSources() const override { return true; }
  bool Open(CStageListener&) override { return true; }
  bool Save(CStageListener& listener) override;
  void OnSettingRefused(CStageListener& listener, ErrCode code, WStringView key,
                        WStringView details) override;

  // These stop at the first failure, name what it concerns in `subject_` and tell more of it in
  // `details_`.
  ErrCode SendMail(SendMode mode, std::span<const WString> files);
  ErrCode UploadByFtp(std::span<const WString> files);
  ErrCode UploadByHttp(std::span<const WString> files);

  template <typename Record>
  ErrCode ReadServer(const ServerKeys& keys, Record* record);
  ErrCode ReadHost(WStringView key, std::span<char> field, int32_t* port);
  ErrCode ReadHost(WStringView key, std::span<WChar> field, int32_t* port);
  ErrCode ReadField(WStringView key, std::span<char> field);
  ErrCode ReadField(WStringView key, std::span<WChar> field);
  // The mail server's login, which its record carries in UTF-8.
  ErrCode ReadUtf8Field(WStringView key, std::span<char> field);
  ErrCode CopyField(WStringView key, WStringView text, std::span<char> field);
  ErrCode RefuseField(WStringView key);
  // Names the setting, and tells what it held.
  ErrCode RefuseSetting(WStringView key, ErrCode code, WStringView written);
  void RefuseLogin(const ServerKeys& keys, WrlLoginPart part);
  ErrCode CreateUploader(const ServerKeys& keys, const WrlServerSettings& server,
                         WrlAccessType access, WrlProxySettings* proxy, WrlUploaderPtr* uploader);
  // Adds that the file did not arrive, and why.
  void DescribeFailedFile(WStringView name, const WrlTransferReport& report, ErrCode code);
  // Names the file that failed and those that arrived before it.
  void DescribeTransfer(std::span<const WString> files, const WrlTransferReport& report,
                        ErrCode code);
  void RefuseText(const WrlMailReport& report, std::span<const WString> files);
  void DescribeMailServer(const WrlMailReport& report, std::span<const WString> not_sent,
                          ErrCode code);
  // A failure that no file caused: the server and what did not reach it are named.
  void DescribeServerFailure(std::span<const WString> files, const WrlTransferReport& report,
                             size_t arrived, ErrCode code);
  void DescribeStep(const WrlTransferReport& report, WStringView file, ErrCode code);

  WString subject_;
  WString details_;
  // Whether `subject_` names the server that failed.
  bool server_named_ = false;
  // How long a server may take at each step.
  uint32_t timeout_s_ = 0;
  // The protocol of the upload, as its messages name it.
  WStringView protocol_;
};
