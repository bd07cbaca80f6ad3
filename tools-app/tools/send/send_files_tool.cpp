#include "tools-app/tools/send/send_files_tool.h"

#include <algorithm>
#include <vector>

#include "base/io/file_system.h"
#include "base/text/format.h"
#include "base/text/path.h"
#include "base/text/unicode.h"
#include "lang/lang_manager.h"
#include "net/wrl.h"
#include "resources/pdfkorrin3/icons.h"

struct CSendFilesTool::ServerKeys {
  WStringView server;
  WStringView port;
  WStringView user;
  WStringView password;
};

namespace {

constexpr ToolInfo kInfo = {.id = ToolId::kSendFiles,
                            .internal_name = L"SendFiles",
                            .group = ToolGroup::kOther,
                            .caption = L"Email/Upload Files",
                            .description = L"Select & Send/Post files by e-Mail, FTP, HTTP...",
                            .icon = IDI_TOOL_SEND};

constexpr std::pair<WrlAddressKind, WStringView> kAddressLists[] = {
    {WrlAddressKind::kFrom, kKeySendMailFrom},
    {WrlAddressKind::kTo, kKeySendMailTo},
    {WrlAddressKind::kCc, kKeySendMailCC},
};

// What an upload that stopped at a file tells of it.
constexpr WStringView kFileFailed = W("%s did not arrive");
constexpr WStringView kServerAnswered = W("The server answered: %s");
constexpr WStringView kFilesArrived = W("Arrived before it: %s");
constexpr WStringView kNoFileArrived = W("No file arrived before it");
constexpr WStringView kFilesNotSent = W("Not sent: %s");

WString JoinNames(std::span<const WString> paths) {
  WString names;
  for (const WString& path : paths)
    names += (names.empty() ? W("") : W(", ")) + WString(Path_FileName(path));
  return names;
}

void AddSentence(WString* text, WStringView sentence) {
  if (!text->empty()) *text += text->ends_with('.') ? W(" ") : W(". ");
  *text += sentence;
}

std::vector<WString> ListInputFiles() {
  std::vector<WString> files;
  const auto lock = App_GetFileList().Lock();
  for (const ItemPtr& item : App_GetFileList()) {
    const CPathInfo* path = item->GetPathInfo();
    if (path && !path->Path().empty()) files.push_back(path->Path());
  }
  return files;
}

}  // namespace

CSendFilesTool::CSendFilesTool() : CWizardTool(kInfo, {L"Send", L"General"}) {}

bool CSendFilesTool::Save(CStageListener& listener) {
  const auto mode = Settings().GetInt<SendMode>(kKeySendMode);
  const bool by_mail = mode >= SendMode::kMailClientDialog && mode <= SendMode::kSmtp;
  const WStringView activity = by_mail ? L"Sending e-Mail..." : L"Sending Files...";
  listener.BeginBar(StageBar::kOverall, kIndeterminate, /*can_cancel=*/false);
  listener.SetTitle(activity);
  listener.SetText(StageBar::kOverall, {});
  listener.OnActivity(activity);

  const std::vector<WString> files = ListInputFiles();
  subject_ = kInfo.internal_name;
  details_.clear();
  const ErrCode outcome = by_mail                  ? SendMail(mode, files)
                          : mode == SendMode::kFtp ? UploadByFtp(files)
                                                   : UploadByHttp(files);
  listener.OnOutcome(outcome, details_);
  // A warning means that some recipient did not get the files.
  if (outcome != kOk) Fail(listener, outcome, subject_, details_);
  listener.EndBar(StageBar::kOverall);
  return Err_Succeeded(outcome);
}

ErrCode CSendFilesTool::SendMail(SendMode mode, std::span<const WString> files) {
  const CSettingsTree& settings = Settings();
  const bool direct = mode == SendMode::kSmtp;
  WrlSmtpSettings smtp;
  if (direct) {
    RETURN_IF_FAILED(ReadServer(
        {kKeySendSMTPServer, kKeySendSMTPPort, kKeySendSMTPUserName, kKeySendSMTPPassword}, &smtp));
    smtp.flags = (settings.GetBool(kKeySendSMTPNeedAuth) ? kWrlSmtpNeedAuth : 0) |
                 (settings.GetBool(kKeySendSMTPNeedTLS) ? kWrlSmtpNeedTls : 0);
  }
  WrlMailerPtr mailer;
  RETURN_IF_FAILED(
      WRL_CreateMailer(&mailer, direct ? WrlMailerKind::kSmtp : WrlMailerKind::kMapi, &smtp));
  for (const auto& [kind, key] : kAddressLists) {
    RETURN_IF_FAILED(WRL_MailAddAddresses(mailer.get(), kind, settings.GetText(key)));
  }
  RETURN_IF_FAILED(WRL_MailSetSubject(mailer.get(), settings.GetText(kKeySendMailSubject)));
  RETURN_IF_FAILED(WRL_MailSetBody(mailer.get(), settings.GetText(kKeySendMailContent)));
  for (size_t i = 0; i < files.size(); ++i) {
    // The message is read at the send, which would not tell the file.
    if (!File_Exists(files[i]) || File_IsFolder(files[i])) {
      subject_ = files[i];
      std::vector<WString> others(files.begin(), files.begin() + i);
      others.insert(others.end(), files.begin() + i + 1, files.end());
      AddSentence(&details_, Str_Format(Lang_Translate(kFileFailed), Path_FileName(files[i])));
      if (!others.empty()) {
        AddSentence(&details_, Str_Format(Lang_Translate(kFilesNotSent), JoinNames(others)));
      }
      return kErrFileNotFound;
    }
    RETURN_IF_FAILED(WRL_MailAddAttachment(mailer.get(), files[i]));
  }
  return WRL_MailSend(mailer.get(), mode == SendMode::kMailClientDialog ? kWrlSendWithDialog : 0);
}

ErrCode CSendFilesTool::UploadByFtp(std::span<const WString> files) {
  WrlServerSettings server = {.kind = WrlServerKind::kFtp};
  RETURN_IF_FAILED(ReadServer(
      {kKeySendFTPServer, kKeySendFTPPort, kKeySendFTPUserName, kKeySendFTPPassword}, &server));
  WrlUploaderPtr uploader;
  RETURN_IF_FAILED(WRL_CreateUploader(&uploader, &server, WrlAccessType::kDirect, nullptr));
  for (const WString& file : files) RETURN_IF_FAILED(WRL_UploadFile(uploader.get(), {}, file));
  const ErrCode sent =
      WRL_Commit(uploader.get(), Settings().GetBool(kKeySendFTPPassive) ? kWrlCommitPassiveFtp : 0);
  WrlTransferReport report;
  if (sent == kErrNetFolderNotSendable) {
    subject_ = Settings().GetText(kKeySendFTPServer);
    AddSentence(&details_, Str_Format(Lang_Translate(kFilesNotSent), JoinNames(files)));
  } else if (Err_Failed(sent) && Err_Succeeded(WRL_GetTransferReport(uploader.get(), &report))) {
    DescribeTransfer(files, report);
  }
  return sent;
}

ErrCode CSendFilesTool::UploadByHttp(std::span<const WString> files) {
  if (files.empty()) return kErrNetNoFiles;
  WrlServerSettings server = {.kind = WrlServerKind::kHttp};
  RETURN_IF_FAILED(ReadServer(
      {kKeySendHTTPServer, kKeySendHTTPPort, kKeySendHTTPUserName, kKeySendHTTPPassword}, &server));
  const WrlAccessType access = Set_LoadProxyAccess(Settings());
  WrlProxySettings proxy;
  if (access == WrlAccessType::kProxy) {
    RETURN_IF_FAILED(ReadServer(
        {kKeySendPROXYServer, kKeySendPROXYPort, kKeySendPROXYUserName, kKeySendPROXYPassword},
        &proxy));
  }
  const std::string field = Str_WideToAnsi(Settings().GetText(kKeySendHTTPField));
  for (size_t i = 0; i < files.size(); ++i) {
    subject_ = files[i];
    WrlUploaderPtr uploader;
    RETURN_IF_FAILED(WRL_CreateUploader(&uploader, &server, access, &proxy));
    RETURN_IF_FAILED(WRL_UploadFile(uploader.get(), field, files[i]));
    const ErrCode sent = WRL_Commit(uploader.get());
    WrlTransferReport report;
    if (Err_Failed(sent) && Err_Succeeded(WRL_GetTransferReport(uploader.get(), &report))) {
      report.files_taken += i;
      report.failed_file += i;
      DescribeTransfer(files, report);
    }
    RETURN_IF_FAILED(sent);
  }
  return kOk;
}

void CSendFilesTool::DescribeTransfer(std::span<const WString> files,
                                      const WrlTransferReport& report) {
  const size_t failed = report.failed_file;
  if (!report.file_failed || failed >= files.size()) return;
  const size_t arrived = std::min(report.files_taken, failed);
  subject_ = files[failed];
  details_.clear();
  AddSentence(&details_, Str_Format(Lang_Translate(kFileFailed), Path_FileName(files[failed])));
  if (!report.server_reply.empty()) {
    AddSentence(&details_,
                Str_Format(Lang_Translate(kServerAnswered), Str_AnsiToWide(report.server_reply)));
  }
  AddSentence(&details_, arrived == 0 ? Lang_Translate(kNoFileArrived)
                                      : Str_Format(Lang_Translate(kFilesArrived),
                                                   JoinNames(files.first(arrived))));
  std::vector<WString> not_sent(files.begin() + arrived, files.begin() + failed);
  not_sent.insert(not_sent.end(), files.begin() + failed + 1, files.end());
  if (!not_sent.empty()) {
    AddSentence(&details_, Str_Format(Lang_Translate(kFilesNotSent), JoinNames(not_sent)));
  }
}

template <typename Record>
ErrCode CSendFilesTool::ReadServer(const ServerKeys& keys, Record* record) {
  record->port = Settings().GetInt(keys.port);
  RETURN_IF_FAILED(ReadField(keys.server, record->server));
  RETURN_IF_FAILED(ReadField(keys.user, record->user));
  return ReadField(keys.password, record->password);
}

// A cut text would name another server or account, and so would one of question marks where a
// narrow field cannot hold its characters.
ErrCode CSendFilesTool::ReadField(WStringView key, std::span<char> field) {
  const WString wide = Settings().GetText(key);
  const std::string text = Str_WideToAnsi(wide);
  if (text.size() >= field.size() || Str_AnsiToWide(text) != wide) return RefuseField(key);
  text.copy(field.data(), text.size());
  return kOk;
}

ErrCode CSendFilesTool::ReadField(WStringView key, std::span<WChar> field) {
  const WString text = Settings().GetText(key);
  if (text.size() >= field.size()) return RefuseField(key);
  text.copy(field.data(), text.size());
  return kOk;
}

ErrCode CSendFilesTool::RefuseField(WStringView key) {
  subject_ = key;
  return kErrNetInvalidArgument;
}
