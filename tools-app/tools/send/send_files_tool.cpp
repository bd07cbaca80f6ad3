#include "tools-app/tools/send/send_files_tool.h"

#include <algorithm>
#include <vector>

#include "base/io/file_system.h"
#include "base/io/source_file.h"
#include "base/text/format.h"
#include "base/text/path.h"
#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "lang/lang_manager.h"
#include "net/wrl.h"
#include "resources/pdfkorrin3/icons.h"
#include "tools-app/settings/setting_places.h"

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
constexpr WStringView kFileFailedAt = W("%s did not arrive at %s, port %u");
constexpr WStringView kServerAnswered = W("The server answered: %s");
constexpr WStringView kPartLeft = W("All or part of it may be left on the server as %s");
constexpr WStringView kLoginsOffered = W("The server offers the login schemes %s");
constexpr WStringView kFilesArrived = W("Arrived before it: %s");
constexpr WStringView kNoFileArrived = W("No file arrived before it");
constexpr WStringView kFilesNotSent = W("Not sent: %s");
constexpr WStringView kFilesSent = W("Arrived: %s");
constexpr WStringView kServerAndPort = W("%s, port %u");
// A proxy that failed before it passed anything on is named as itself.
constexpr WStringView kProxyAndPort = W("Proxy %s, port %u");
constexpr WStringView kProxyAnsweredStep = W("The proxy answered %s: %s");
constexpr WStringView kProxyLoginsOffered = W("The proxy offers the login schemes %s");
// What an SMTP server said, and to which step of the sending.
constexpr WStringView kServerAnsweredStep = W("The server answered %s: %s");
using StepWords = std::pair<WrlSmtpStep, WStringView>;
constexpr StepWords kStepWords[] = {
    {WrlSmtpStep::kGreeting, W("the connection")},
    {WrlSmtpStep::kHello, W("the greeting")},
    {WrlSmtpStep::kTls, W("the switch to TLS")},
    {WrlSmtpStep::kLogin, W("the login")},
    {WrlSmtpStep::kSender, W("the sender %s")},
    {WrlSmtpStep::kRecipient, W("the recipient %s")},
    {WrlSmtpStep::kData, W("the start of the message")},
    {WrlSmtpStep::kMessage, W("the message")},
    {WrlSmtpStep::kContent, W("the message")},
};
// What a server that fell silent, or closed the connection, at a step did not do.
constexpr WStringView kNoAnswerInTime = W("The server did not answer %s within %u s");
constexpr WStringView kClosedInsteadOfAnswer =
    W("The server closed the connection instead of answering %s");
constexpr WStringView kTookNothingInTime = W("The server took nothing more of %s within %u s");
constexpr WStringView kNoDataConnectionInTime =
    W("The server did not open the data connection for %s within %u s");
constexpr WStringView kNotConfirmedInTime = W("The server did not confirm the message within %u s");
constexpr WStringView kClosedUnconfirmed =
    W("The server closed the connection without confirming the message");
constexpr WStringView kSentUnconfirmed = W("Sent, but not confirmed: %s");
constexpr WStringView kNotConfirmed = W("The server did not confirm that it took %s");
constexpr WStringView kDataFromOtherHost =
    W("The data connection for %s came from %s, not from the server, and got nothing");
constexpr WStringView kNoAnswerInProtocol = W("The server gave no answer in %s to %s");
constexpr WStringView kClosedBefore = W("The server closed the connection before %s");
constexpr WStringView kClosedAtOnce = W("The server closed the connection at once");
using UploadStepWords = std::pair<WrlUploadStep, WStringView>;
constexpr UploadStepWords kUploadStepWords[] = {
    {WrlUploadStep::kConnection, W("the connection")},
    {WrlUploadStep::kLogin, W("the login")},
    {WrlUploadStep::kFolder, W("the folder %s")},
    {WrlUploadStep::kRequest, W("the first request")},
    {WrlUploadStep::kFile, W("%s")},
    {WrlUploadStep::kAnswer, W("the end of %s")},
    {WrlUploadStep::kTunnel, W("the tunnel to the server")},
    {WrlUploadStep::kData, W("%s")},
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
  timeout_s_ = static_cast<uint32_t>(Settings().GetInt(kKeySendTimeout));
  subject_ = kInfo.internal_name;
  details_.clear();
  server_named_ = false;
  const ErrCode outcome = by_mail                  ? SendMail(mode, files)
                          : mode == SendMode::kFtp ? UploadByFtp(files)
                                                   : UploadByHttp(files);
  // Stopped by the user in the mail client or at a login, the send is said to be cancelled, with
  // the files that it did not send, as a failure names them.
  if (Err_IsCancelled(outcome) && details_.empty() && !files.empty())
    AddSentence(&details_, Str_Format(Lang_Translate(kFilesNotSent), JoinNames(files)));
  // A setting that the window shows is named by its field there, as the command line names its key.
  const bool named = server_named_ || !App_SettingPlace(subject_).empty();
  listener.OnOutcome(outcome, details_, named ? WStringView(subject_) : WStringView());
  // A warning means that some recipient did not get the files.
  if (outcome != kOk) Fail(listener, outcome, subject_, details_);
  listener.EndBar(StageBar::kOverall);
  return Err_Succeeded(outcome);
}

// The log says what the box said, and which files did not go.
void CSendFilesTool::OnSettingRefused(CStageListener& listener, ErrCode code, WStringView key,
                                      WStringView details) {
  WString said(details);
  const std::vector<WString> files = ListInputFiles();
  if (!files.empty())
    AddSentence(&said, Str_Format(Lang_Translate(kFilesNotSent), JoinNames(files)));
  listener.OnOutcome(code, said, key);
}

ErrCode CSendFilesTool::SendMail(SendMode mode, std::span<const WString> files) {
  const CSettingsTree& settings = Settings();
  const bool direct = mode == SendMode::kSmtp;
  WrlSmtpSettings smtp;
  if (direct) {
    smtp.port = settings.GetInt(kSmtpKeys.port);
    RETURN_IF_FAILED(ReadHost(kSmtpKeys.server, smtp.server, &smtp.port));
    RETURN_IF_FAILED(ReadUtf8Field(kSmtpKeys.user, smtp.user));
    RETURN_IF_FAILED(ReadUtf8Field(kSmtpKeys.password, smtp.password));
    smtp.flags = (settings.GetBool(kKeySendSMTPNeedAuth) ? kWrlSmtpNeedAuth : 0) |
                 (settings.GetBool(kKeySendSMTPNeedTLS) ? kWrlSmtpNeedTls : 0);
  }
  WrlMailerPtr mailer;
  RETURN_IF_FAILED(
      WRL_CreateMailer(&mailer, direct ? WrlMailerKind::kSmtp : WrlMailerKind::kMapi, &smtp));
  if (direct) RETURN_IF_FAILED(WRL_SetTimeout(mailer.get(), timeout_s_ * 1000));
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
  if (sent == kErrNetNoAuthor) {
    // A name alone, which the mail client's address book may know, is no sender for a server.
    subject_ = kKeySendMailFrom;
    AddSentence(&details_, Str_Format(Lang_Translate(kFilesNotSent), JoinNames(files)));
  } else if (sent == kErrNetTextNotSendable &&
             Err_Succeeded(WRL_GetMailReport(mailer.get(), &report))) {
    RefuseText(report, files);
  } else if (sent != kOk && !Err_IsCancelled(sent) &&
             Err_Succeeded(WRL_GetMailReport(mailer.get(), &report)) && !report.host.empty()) {
    DescribeMailServer(report, Err_Failed(sent) ? files : std::span<const WString>(), sent);
  } else if (!direct && Err_Failed(sent) && !Err_IsCancelled(sent)) {
    // The mail client did not take the message.
    AddSentence(&details_, Str_Format(Lang_Translate(kFilesNotSent), JoinNames(files)));
  }
  return sent;
}

// The key whose text a mail client cannot take as it is, or the file whose name it cannot; nothing
// was sent.
void CSendFilesTool::RefuseText(const WrlMailReport& report, std::span<const WString> files) {
  constexpr std::pair<WrlMailPart, WStringView> kPartKeys[] = {
      {WrlMailPart::kSubject, kKeySendMailSubject},
      {WrlMailPart::kBody, kKeySendMailContent},
      {WrlMailPart::kFrom, kKeySendMailFrom},
      {WrlMailPart::kTo, kKeySendMailTo},
      {WrlMailPart::kCc, kKeySendMailCC}};
  const auto key =
      std::ranges::find(kPartKeys, report.unsendable, &std::pair<WrlMailPart, WStringView>::first);
  if (key != std::end(kPartKeys)) {
    subject_ = key->second;
  } else if (report.unsendable == WrlMailPart::kAttachment &&
             report.unsendable_index < files.size()) {
    subject_ = files[report.unsendable_index];
  }
  AddSentence(&details_, Str_Format(Lang_Translate(kFilesNotSent), JoinNames(files)));
}

// Once the server was reached for, what went wrong is its part: it is named, with what it said,
// or with the step at which it fell silent.
void CSendFilesTool::DescribeMailServer(const WrlMailReport& report,
                                        std::span<const WString> not_sent, ErrCode code) {
  subject_ = Str_Format(Lang_Translate(kServerAndPort), Str_AnsiToWide(report.host), report.port);
  server_named_ = true;
  bool unconfirmed = false;
  for (const WrlSmtpRefusal& refusal : report.refusals) {
    const auto words = std::ranges::find(kStepWords, refusal.step, &StepWords::first);
    if (words == std::end(kStepWords)) continue;
    const WString step = Str_Format(Lang_Translate(words->second), Str_AnsiToWide(refusal.address));
    if (!refusal.server_reply.empty()) {
      AddSentence(&details_, Str_Format(Lang_Translate(kServerAnsweredStep), step,
                                        Str_AnsiToWide(refusal.server_reply)));
    } else if (refusal.step == WrlSmtpStep::kMessage) {
      unconfirmed = true;
      AddSentence(&details_, Net_IsTimeout(code)
                                 ? Str_Format(Lang_Translate(kNotConfirmedInTime), timeout_s_)
                                 : WString(Lang_Translate(kClosedUnconfirmed)));
    } else if (Net_IsTimeout(code)) {
      const WStringView sentence =
          refusal.step == WrlSmtpStep::kContent ? kTookNothingInTime : kNoAnswerInTime;
      AddSentence(&details_, Str_Format(Lang_Translate(sentence), step, timeout_s_));
    } else {
      AddSentence(&details_, Str_Format(Lang_Translate(kClosedInsteadOfAnswer), step));
    }
  }
  if (!report.offered_logins.empty()) {
    AddSentence(&details_,
                Str_Format(Lang_Translate(kLoginsOffered), Str_AnsiToWide(report.offered_logins)));
  }
  // A message that the server took whole may have been delivered though it said nothing.
  if (!not_sent.empty()) {
    AddSentence(&details_,
                Str_Format(Lang_Translate(unconfirmed ? kSentUnconfirmed : kFilesNotSent),
                           JoinNames(not_sent)));
  }
}

ErrCode CSendFilesTool::UploadByFtp(std::span<const WString> files) {
  WrlServerSettings server = {.kind = WrlServerKind::kFtp};
  protocol_ = W("FTP");
  RETURN_IF_FAILED(ReadServer(kFtpKeys, &server));
  WrlUploaderPtr uploader;
  RETURN_IF_FAILED(CreateUploader(kFtpKeys, server, WrlAccessType::kDirect, nullptr, &uploader));
  RETURN_IF_FAILED(WRL_SetTimeout(uploader.get(), timeout_s_ * 1000));
  for (const WString& file : files) RETURN_IF_FAILED(WRL_UploadFile(uploader.get(), {}, file));
  const ErrCode sent =
      WRL_Commit(uploader.get(), Settings().GetBool(kKeySendFTPPassive) ? kWrlCommitPassiveFtp : 0);
  WrlTransferReport report;
  if (sent == kErrNetLoginNotSendable &&
      Err_Succeeded(WRL_GetTransferReport(uploader.get(), &report))) {
    RefuseLogin(kFtpKeys, report.login_refused);
  } else if (sent == kErrNetFolderNotSendable) {
    subject_ = WRL_WithoutPassword(Settings().GetText(kKeySendFTPServer));
    AddSentence(&details_, Str_Format(Lang_Translate(kFilesNotSent), JoinNames(files)));
  } else if (Err_Failed(sent) && Err_Succeeded(WRL_GetTransferReport(uploader.get(), &report))) {
    if (report.file_failed) DescribeTransfer(files, report, sent);
    if (!report.file_failed && !Err_IsCancelled(sent))
      DescribeServerFailure(files, report, report.files_taken, sent);
  }
  return sent;
}

ErrCode CSendFilesTool::UploadByHttp(std::span<const WString> files) {
  if (files.empty()) return kErrNetNoFiles;
  WrlServerSettings server = {.kind = WrlServerKind::kHttp};
  protocol_ = W("HTTP");
  RETURN_IF_FAILED(ReadServer(kHttpKeys, &server));
  const WrlAccessType access = Set_LoadProxyAccess(Settings());
  WrlProxySettings proxy;
  if (access == WrlAccessType::kProxy) {
    RETURN_IF_FAILED(ReadServer(kProxyKeys, &proxy));
  }
  const std::string field = Str_ToUtf8(Settings().GetText(kKeySendHTTPField));
  // A file written over while it was sent costs only itself: each file goes in a request of its
  // own, and the rest are sent all the same. Each changed file is named with what befell it.
  ErrCode changed = kOk;
  WString changed_file;
  WString changed_details;
  for (size_t i = 0; i < files.size(); ++i) {
    subject_ = files[i];
    WrlUploaderPtr uploader;
    RETURN_IF_FAILED(CreateUploader(kHttpKeys, server, access, &proxy, &uploader));
    RETURN_IF_FAILED(WRL_SetTimeout(uploader.get(), timeout_s_ * 1000));
    RETURN_IF_FAILED(WRL_UploadFile(uploader.get(), field, files[i]));
    const ErrCode sent = WRL_Commit(uploader.get());
    WrlTransferReport report;
    if (sent == kErrNetLoginNotSendable &&
        Err_Succeeded(WRL_GetTransferReport(uploader.get(), &report))) {
      RefuseLogin(kHttpKeys, report.login_refused);
    } else if (Err_Failed(sent) && Err_Succeeded(WRL_GetTransferReport(uploader.get(), &report))) {
      report.files_taken += i;
      report.failed_file += i;
      if (sent == kErrNetFileChanged || sent == kErrFileChanged) {
        details_.clear();
        DescribeFailedFile(Path_FileName(files[i]), report, sent);
        AddSentence(&changed_details, details_);
        if (changed == kOk) changed_file = files[i];
        if (changed == kOk) changed = sent;
        continue;
      }
      if (report.file_failed) DescribeTransfer(files, report, sent);
      if (!report.file_failed && !Err_IsCancelled(sent))
        DescribeServerFailure(files, report, i, sent);
    }
    if (Err_Failed(sent)) {
      WString details = std::move(changed_details);
      if (!details_.empty()) AddSentence(&details, details_);
      details_ = std::move(details);
      return sent;
    }
  }
  if (changed != kOk) {
    subject_ = changed_file;
    details_ = std::move(changed_details);
  }
  return changed;
}

// What the server said at the step that failed, or that it said nothing in time.
void CSendFilesTool::DescribeStep(const WrlTransferReport& report, WStringView file, ErrCode code) {
  const auto words = std::ranges::find(kUploadStepWords, report.step, &UploadStepWords::first);
  if (words == std::end(kUploadStepWords)) return;
  const WString step =
      Str_Format(Lang_Translate(words->second),
                 report.step == WrlUploadStep::kFolder ? WStringView(report.folder) : file);
  if (!report.server_reply.empty()) {
    AddSentence(&details_, Str_Format(Lang_Translate(report.by_proxy ? kProxyAnsweredStep
                                                                     : kServerAnsweredStep),
                                      step, Str_AnsiToWide(report.server_reply)));
  } else if (Net_IsTimeout(code)) {
    const WStringView sentence = report.step == WrlUploadStep::kFile   ? kTookNothingInTime
                                 : report.step == WrlUploadStep::kData ? kNoDataConnectionInTime
                                                                       : kNoAnswerInTime;
    AddSentence(&details_, Str_Format(Lang_Translate(sentence), step, timeout_s_));
  } else if (code == kErrNetDataFromOtherHost) {
    AddSentence(&details_, Str_Format(Lang_Translate(kDataFromOtherHost), step, report.data_host));
  } else if (report.step == WrlUploadStep::kAnswer) {
    // Whatever broke the connection once the file had gone, the server never said it took it.
    AddSentence(&details_, Str_Format(Lang_Translate(kNotConfirmed), file));
  } else if (code == kErrNetUnknownResponse) {
    AddSentence(&details_, Str_Format(Lang_Translate(kNoAnswerInProtocol), protocol_, step));
  } else if (code == kErrNetConnectionClosed && report.step == WrlUploadStep::kConnection) {
    AddSentence(&details_, Lang_Translate(kClosedAtOnce));
  } else if (code == kErrNetConnectionClosed) {
    AddSentence(&details_, Str_Format(Lang_Translate(kClosedBefore), step));
  }
  if (!report.offered_logins.empty()) {
    AddSentence(&details_,
                Str_Format(Lang_Translate(report.by_proxy ? kProxyLoginsOffered : kLoginsOffered),
                           Str_AnsiToWide(report.offered_logins)));
  }
}

void CSendFilesTool::DescribeTransfer(std::span<const WString> files,
                                      const WrlTransferReport& report, ErrCode code) {
  const size_t failed = report.failed_file;
  if (!report.file_failed || failed >= files.size()) return;
  const size_t arrived = std::min(report.files_taken, failed);
  const WStringView name = Path_FileName(files[failed]);
  subject_ = files[failed];
  details_.clear();
  DescribeFailedFile(name, report, code);
  AddSentence(&details_, arrived == 0 ? Lang_Translate(kNoFileArrived)
                                      : Str_Format(Lang_Translate(kFilesArrived),
                                                   JoinNames(files.first(arrived))));
  std::vector<WString> not_sent(files.begin() + arrived, files.begin() + failed);
  not_sent.insert(not_sent.end(), files.begin() + failed + 1, files.end());
  if (!not_sent.empty()) {
    AddSentence(&details_, Str_Format(Lang_Translate(kFilesNotSent), JoinNames(not_sent)));
  }
}

// That the file did not arrive, and what the server said of it or the step where it failed.
void CSendFilesTool::DescribeFailedFile(WStringView name, const WrlTransferReport& report,
                                        ErrCode code) {
  AddSentence(&details_, report.host.empty() ? Str_Format(Lang_Translate(kFileFailed), name)
                                             : Str_Format(Lang_Translate(kFileFailedAt), name,
                                                          report.host, report.port));
  if (report.step == WrlUploadStep::kNone || report.step == WrlUploadStep::kFile ||
      report.step == WrlUploadStep::kAnswer) {
    if (!report.server_reply.empty()) {
      AddSentence(&details_,
                  Str_Format(Lang_Translate(kServerAnswered), Str_AnsiToWide(report.server_reply)));
    } else {
      DescribeStep(report, name, code);
    }
  } else {
    DescribeStep(report, name, code);
  }
  if (report.part_left) AddSentence(&details_, Str_Format(Lang_Translate(kPartLeft), name));
}

void CSendFilesTool::DescribeServerFailure(std::span<const WString> files,
                                           const WrlTransferReport& report, size_t arrived,
                                           ErrCode code) {
  arrived = std::min(arrived, files.size());
  subject_ = Str_Format(Lang_Translate(report.by_proxy ? kProxyAndPort : kServerAndPort),
                        report.host, report.port);
  server_named_ = true;
  details_.clear();
  DescribeStep(report, {}, code);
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
  // An address that the uploaders cannot read, as one of a scheme that they do not speak
  // ("ftps://"), is the address's fault, and nothing went.
  if (created == kErrNetHostNotConvertible || created == kErrNetInvalidArgument) {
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
  RETURN_IF_FAILED(ReadHost(keys.server, record->server, &record->port));
  RETURN_IF_FAILED(ReadField(keys.user, record->user));
  return ReadField(keys.password, record->password);
}

// A narrow record holds a host name in its ASCII form, and takes the port of "host:port" or
// "[::1]:port" as the upload servers' addresses do. A proxy named as "http://proxy:8080/" keeps
// its address, which the uploader reads, but its port is checked here all the same; the mail
// server's record holds a host alone, and a scheme or a path there would go to the resolver and
// into the message as part of the name, with its port unread. The uploaders' wide record holds an
// address, whose host and port they read themselves.
ErrCode CSendFilesTool::ReadHost(WStringView key, std::span<char> field, int32_t* port) {
  const WString typed = Settings().GetText(key);
  const WStringView name = Str_Trim(typed);
  ServerAddress address;
  if (name.empty()) return CopyField(key, {}, field);
  const ErrCode parsed = WRL_ParseServerAddress(name, &address);
  if (Err_Failed(parsed)) return RefuseSetting(key, parsed, typed);
  // These records hold no login: a server written with one would go to the name resolver, and
  // into the message that names it as not found, password and all.
  if (address.has_login) return RefuseSetting(key, kErrNetInvalidArgument, typed);
  const bool bare = address.scheme.empty() && address.rest.empty();
  if (!bare && key != kProxyKeys.server) return RefuseSetting(key, kErrNetInvalidArgument, typed);
  if (bare && address.port != 0) *port = address.port;
  WString host;
  const ErrCode converted = WRL_HostToAscii(bare ? WStringView(address.host) : name, &host);
  if (Err_Failed(converted)) return RefuseSetting(key, converted, typed);
  return CopyField(key, host, field);
}

ErrCode CSendFilesTool::ReadHost(WStringView key, std::span<WChar> field, int32_t* /*port*/) {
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

ErrCode CSendFilesTool::ReadUtf8Field(WStringView key, std::span<char> field) {
  const std::string text = Str_ToUtf8(Settings().GetText(key));
  if (text.size() >= field.size()) return RefuseField(key);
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
  const bool address = key.ends_with(W(".Server"));
  AddSentence(&details_, Str_Format(Lang_Translate(kAsWritten),
                                    address ? WRL_WithoutPassword(written) : WString(written)));
  return code;
}
