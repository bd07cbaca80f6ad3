#include "tools-app/tools/send/send_files_tool.h"

#include <algorithm>
#include <vector>

#include "base/io/file_system.h"
#include "base/text/format.h"
#include "base/text/path.h"
#include "base/text/string_util.h"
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

using Keys = CSendFilesTool::ServerKeys;
constexpr Keys kSmtpKeys = {kKeySendSMTPServer, kKeySendSMTPPort, kKeySendSMTPUserName,
                            kKeySendSMTPPassword};
constexpr Keys kFtpKeys = {kKeySendFTPServer, kKeySendFTPPort, kKeySendFTPUserName,
                           kKeySendFTPPassword};
constexpr Keys kHttpKeys = {kKeySendHTTPServer, kKeySendHTTPPort, kKeySendHTTPUserName,
                            kKeySendHTTPPassword};
constexpr Keys kProxyKeys = {kKeySendPROXYServer, kKeySendPROXYPort, kKeySendPROXYUserName,
                             kKeySendPROXYPassword};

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
constexpr WStringView kFilesSent = W("Arrived: %s");
constexpr WStringView kServerAndPort = W("%s, port %u");
// What an SMTP server said, and to which step of the sending.
constexpr WStringView kServerAnsweredStep = W("The server answered %s: %s");
using StepWords = std::pair<WrlSmtpStep, WStringView>;
constexpr StepWords kStepWords[] = {
    {WrlSmtpStep::kGreeting, W("the connection")},
    {WrlSmtpStep::kTls, W("the switch to TLS")},
    {WrlSmtpStep::kLogin, W("the login")},
    {WrlSmtpStep::kSender, W("the sender %s")},
    {WrlSmtpStep::kRecipient, W("the recipient %s")},
    {WrlSmtpStep::kData, W("the start of the message")},
    {WrlSmtpStep::kMessage, W("the message")},
};
// What a setting that cannot go held: a host name or an address, never a login.
constexpr WStringView kAsWritten = W("As written: %s");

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
    RETURN_IF_FAILED(ReadServer(kSmtpKeys, &smtp));
    smtp.flags = (settings.GetBool(kKeySendSMTPNeedAuth) ? kWrlSmtpNeedAuth : 0) |
                 (settings.GetBool(kKeySendSMTPNeedTLS) ? kWrlSmtpNeedTls : 0);
  }
  WrlMailerPtr mailer;
  RETURN_IF_FAILED(
      WRL_CreateMailer(&mailer, direct ? WrlMailerKind::kSmtp : WrlMailerKind::kMapi, &smtp));
  for (const auto& [kind, key] : kAddressLists) {
    WString refused;
    const ErrCode added = WRL_MailAddAddresses(mailer.get(), kind, settings.GetText(key), &refused);
    if (Err_Failed(added)) return RefuseSetting(key, added, refused);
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
  const ErrCode sent =
      WRL_MailSend(mailer.get(), mode == SendMode::kMailClientDialog ? kWrlSendWithDialog : 0);
  WrlMailReport report;
  if (sent != kOk && !Err_IsCancelled(sent) &&
      Err_Succeeded(WRL_GetMailReport(mailer.get(), &report)) && !report.host.empty()) {
    DescribeMailServer(report, Err_Failed(sent) ? files : std::span<const WString>());
  }
  return sent;
}

// Once the server was reached for, what went wrong is its part: it is named, with what it said.
void CSendFilesTool::DescribeMailServer(const WrlMailReport& report,
                                        std::span<const WString> not_sent) {
  subject_ = Str_Format(Lang_Translate(kServerAndPort), Str_AnsiToWide(report.host), report.port);
  for (const WrlSmtpRefusal& refusal : report.refusals) {
    const auto words = std::ranges::find(kStepWords, refusal.step, &StepWords::first);
    if (words == std::end(kStepWords)) continue;
    const WString step = Str_Format(Lang_Translate(words->second), Str_AnsiToWide(refusal.address));
    AddSentence(&details_, Str_Format(Lang_Translate(kServerAnsweredStep), step,
                                      Str_AnsiToWide(refusal.server_reply)));
  }
  if (!not_sent.empty())
    AddSentence(&details_, Str_Format(Lang_Translate(kFilesNotSent), JoinNames(not_sent)));
}

ErrCode CSendFilesTool::UploadByFtp(std::span<const WString> files) {
  WrlServerSettings server = {.kind = WrlServerKind::kFtp};
  RETURN_IF_FAILED(ReadServer(kFtpKeys, &server));
  WrlUploaderPtr uploader;
  RETURN_IF_FAILED(CreateUploader(kFtpKeys, server, WrlAccessType::kDirect, nullptr, &uploader));
  for (const WString& file : files) RETURN_IF_FAILED(WRL_UploadFile(uploader.get(), {}, file));
  const ErrCode sent =
      WRL_Commit(uploader.get(), Settings().GetBool(kKeySendFTPPassive) ? kWrlCommitPassiveFtp : 0);
  WrlTransferReport report;
  if (sent == kErrNetLoginNotSendable &&
      Err_Succeeded(WRL_GetTransferReport(uploader.get(), &report))) {
    RefuseLogin(kFtpKeys, report.login_refused);
  } else if (sent == kErrNetFolderNotSendable) {
    subject_ = Settings().GetText(kKeySendFTPServer);
    AddSentence(&details_, Str_Format(Lang_Translate(kFilesNotSent), JoinNames(files)));
  } else if (Err_Failed(sent) && Err_Succeeded(WRL_GetTransferReport(uploader.get(), &report))) {
    if (report.file_failed) DescribeTransfer(files, report);
    if (!report.file_failed && !Err_IsCancelled(sent))
      DescribeServerFailure(files, report, report.files_taken);
  }
  return sent;
}

ErrCode CSendFilesTool::UploadByHttp(std::span<const WString> files) {
  if (files.empty()) return kErrNetNoFiles;
  WrlServerSettings server = {.kind = WrlServerKind::kHttp};
  RETURN_IF_FAILED(ReadServer(kHttpKeys, &server));
  const WrlAccessType access = Set_LoadProxyAccess(Settings());
  WrlProxySettings proxy;
  if (access == WrlAccessType::kProxy) {
    RETURN_IF_FAILED(ReadServer(kProxyKeys, &proxy));
  }
  const std::string field = Str_WideToAnsi(Settings().GetText(kKeySendHTTPField));
  for (size_t i = 0; i < files.size(); ++i) {
    subject_ = files[i];
    WrlUploaderPtr uploader;
    RETURN_IF_FAILED(CreateUploader(kHttpKeys, server, access, &proxy, &uploader));
    RETURN_IF_FAILED(WRL_UploadFile(uploader.get(), field, files[i]));
    const ErrCode sent = WRL_Commit(uploader.get());
    WrlTransferReport report;
    if (sent == kErrNetLoginNotSendable &&
        Err_Succeeded(WRL_GetTransferReport(uploader.get(), &report))) {
      RefuseLogin(kHttpKeys, report.login_refused);
    } else if (Err_Failed(sent) && Err_Succeeded(WRL_GetTransferReport(uploader.get(), &report))) {
      report.files_taken += i;
      report.failed_file += i;
      if (report.file_failed) DescribeTransfer(files, report);
      if (!report.file_failed && !Err_IsCancelled(sent)) DescribeServerFailure(files, report, i);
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

void CSendFilesTool::DescribeServerFailure(std::span<const WString> files,
                                           const WrlTransferReport& report, size_t arrived) {
  arrived = std::min(arrived, files.size());
  subject_ = Str_Format(Lang_Translate(kServerAndPort), report.host, report.port);
  details_.clear();
  if (arrived > 0) {
    AddSentence(&details_, Str_Format(Lang_Translate(kFilesSent), JoinNames(files.first(arrived))));
  }
  if (arrived < files.size()) {
    AddSentence(&details_,
                Str_Format(Lang_Translate(kFilesNotSent), JoinNames(files.subspan(arrived))));
  }
}

ErrCode CSendFilesTool::CreateUploader(const ServerKeys& keys, const WrlServerSettings& server,
                                       WrlAccessType access, WrlProxySettings* proxy,
                                       WrlUploaderPtr* uploader) {
  const ErrCode created = WRL_CreateUploader(uploader, &server, access, proxy);
  if (created == kErrNetHostNotConvertible) {
    return RefuseSetting(keys.server, created, Settings().GetText(keys.server));
  }
  return created;
}

// The login is never shown. One that the address carried is named by the address's setting.
void CSendFilesTool::RefuseLogin(const ServerKeys& keys, WrlLoginPart part) {
  const WStringView key = part == WrlLoginPart::kUser ? keys.user : keys.password;
  subject_ = Settings().GetText(key).empty() ? keys.server : key;
}

template <typename Record>
ErrCode CSendFilesTool::ReadServer(const ServerKeys& keys, Record* record) {
  record->port = Settings().GetInt(keys.port);
  RETURN_IF_FAILED(ReadHost(keys.server, record->server));
  RETURN_IF_FAILED(ReadField(keys.user, record->user));
  return ReadField(keys.password, record->password);
}

// A narrow record holds a host name in its ASCII form. The uploaders' wide record holds an
// address, whose host they convert themselves.
ErrCode CSendFilesTool::ReadHost(WStringView key, std::span<char> field) {
  const WString typed = Settings().GetText(key);
  WString host;
  const ErrCode converted = WRL_HostToAscii(Str_Trim(typed), &host);
  if (Err_Failed(converted)) return RefuseSetting(key, converted, typed);
  return CopyField(key, host, field);
}

ErrCode CSendFilesTool::ReadHost(WStringView key, std::span<WChar> field) {
  return ReadField(key, field);
}

// A cut text would name another server or account, and so would one of question marks where a
// narrow field cannot hold its characters.
ErrCode CSendFilesTool::ReadField(WStringView key, std::span<char> field) {
  return CopyField(key, Settings().GetText(key), field);
}

ErrCode CSendFilesTool::CopyField(WStringView key, WStringView wide, std::span<char> field) {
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

ErrCode CSendFilesTool::RefuseSetting(WStringView key, ErrCode code, WStringView written) {
  subject_ = key;
  AddSentence(&details_, Str_Format(Lang_Translate(kAsWritten), written));
  return code;
}
