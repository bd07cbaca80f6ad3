#include "net/mail/smtp_mailer.h"

#include <algorithm>

#include "base/scope_exit.h"
#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "net/hidden_login.h"
#include "net/mail/smtp_session.h"
#include "net/mime/encodings.h"
#include "net/mime/identifiers.h"

namespace {

constexpr uint16_t kSmtpPort = 25;
// RFC 8314: submission inside TLS from the first byte.
constexpr uint16_t kImplicitTlsPort = 465;
constexpr size_t kMessageIdDigits = 14;
constexpr size_t kBytesPerBase64Line = 57;

// Progress counts the attachments' kilobytes, and a few units for the rest of the dialogue.
constexpr size_t kBytesPerUnit = 1024;
constexpr uint64_t kDialogueUnits = 10;
constexpr uint64_t kBodyUnits = 3;

constexpr char kFrom[] = "From";
constexpr char kTo[] = "To";
constexpr char kCc[] = "CC";
constexpr char kSubject[] = "Subject";
constexpr char kDate[] = "Date";
constexpr char kMimeVersion[] = "MIME-Version";
constexpr char kMessageId[] = "Message-ID";
constexpr char kContentType[] = "Content-Type";
constexpr char kTransferEncoding[] = "Content-Transfer-Encoding";
constexpr char kTextType[] = "text/plain;\r\n\tcharset=\"utf-8\"";
constexpr char kTextEncoding[] = "quoted-printable";

std::string MakeTextPartHeaders() {
  CMimeHeaders headers;
  headers.SetEncoded(kContentType, kTextType);
  headers.SetEncoded(kTransferEncoding, kTextEncoding);
  return headers.ToText();
}

std::string MakeAttachmentHeaders(const CMailAttachment& attachment) {
  const WString& name = attachment.display_name;
  const std::string quoted =
      Str_IsAscii(name) ? Net_Quote(Str_ToUtf8(name)) : '"' + Net_EncodeHeader(name) + '"';
  CMimeHeaders headers;
  headers.SetEncoded(kContentType, attachment.content_type + ";\r\n\tname=" + quoted);
  headers.SetEncoded(kTransferEncoding, "base64");
  headers.SetEncoded("Content-Disposition", "attachment;\r\n\tfilename=" + quoted);
  return headers.ToText();
}

}  // namespace

CSmtpMailer::CSmtpMailer(const WrlSmtpSettings& settings) : settings_(settings) {
  for (const char* name : {kFrom, kTo, kCc, kSubject, kDate, kMimeVersion, kMessageId, kContentType,
                           kTransferEncoding}) {
    headers_.SetEncoded(name, {});
  }
  headers_.SetEncoded(kMimeVersion, "1.0");
  headers_.SetEncoded(kContentType, kTextType);
  headers_.SetEncoded("X-Mailer", "wirrel30 v. " + Net_GetFileVersion(), /*fixed=*/false);
}

ErrCode CSmtpMailer::SetProgress(ProgressCallback callback) {
  progress_.SetCallback(std::move(callback));
  return kOk;
}

ErrCode CSmtpMailer::SetHeader(std::string_view name, WStringView value, uint32_t flags) {
  return headers_.Set(name, value, flags);
}

ErrCode CSmtpMailer::Send(uint32_t /*flags*/) {
  report_ = {};
  RETURN_IF_FAILED(CheckReadyToSend());
  std::vector<COutgoingFile> files(attachments_.size());
  uint64_t units = kDialogueUnits + files.size();
  for (size_t i = 0; i < files.size(); ++i) {
    RETURN_IF_FAILED(files[i].Open(attachments_[i].path));
    units += files[i].CountUnits(kBytesPerUnit);
  }
  progress_.Begin(units);
  const CScopeExit end_progress([&] { progress_.End(); });

  CSmtpSession session(timeout_);
  size_t accepted_count = 0;
  RETURN_IF_FAILED(OpenSession(session));
  RETURN_IF_FAILED(SendEnvelope(session, &accepted_count));
  RETURN_IF_FAILED(Note(session, WrlSmtpStep::kData, session.BeginData()));
  RETURN_IF_FAILED(Note(session, WrlSmtpStep::kContent, SendContent(session, files)));
  RETURN_IF_FAILED(Note(session, WrlSmtpStep::kMessage, session.EndData()));
  progress_.Advance();  // too late to cancel
  return accepted_count < recipients_.size() ? kWarnNetInvalidRecipients : kOk;
}

ErrCode CSmtpMailer::CheckReadyToSend() const {
  if ((settings_.flags & kWrlSmtpNeedAuth) && !settings_.user[0] && !settings_.password[0]) {
    return kErrNetInvalidArgument;
  }
  if (author_.address.empty()) return kErrNetNoAuthor;
  if (!author_.IsUsable()) return kErrNetInvalidArgument;
  return std::ranges::any_of(recipients_, &CMailAddress::IsUsable) ? kOk : kErrNetNoRecipient;
}

// A reply that failed the step is kept as the server worded it. One that the step expected, such
// as the go-ahead of a TLS handshake that then failed, is no refusal. A server that fell silent,
// or closed the connection, at the step is noted without a reply.
ErrCode CSmtpMailer::Note(const CSmtpSession& session, WrlSmtpStep step, ErrCode code,
                          std::string_view address) {
  const ServerReply& reply = session.LastReply();
  const bool silent = Net_IsTimeout(code) || code == kErrNetConnectionClosed;
  if (Err_Failed(code) && (reply.IsRefusal() || code == kErrNetUnknownResponse) && reply.code) {
    report_.refusals.push_back({step, std::string(address), Quoted(reply)});
  } else if (silent) {
    report_.refusals.push_back({step, std::string(address), {}});
  }
  return code;
}

// The reply as it may be shown: a server may quote the login that it refused.
std::string CSmtpMailer::Quoted(const ServerReply& reply) const {
  return Net_HideLogin(reply.ToText(),
                       Net_LoginForms(Str_Utf8ToUtf16(Str_FromBuffer(settings_.user)),
                                      Str_Utf8ToUtf16(Str_FromBuffer(settings_.password))));
}

ErrCode CSmtpMailer::OpenSession(CSmtpSession& session) {
  const std::string host(Str_FromBuffer(settings_.server));
  report_.host = host;
  report_.port = settings_.port != 0 ? static_cast<uint16_t>(settings_.port) : kSmtpPort;
  RETURN_IF_FAILED(Note(session, WrlSmtpStep::kGreeting,
                        session.Open(host, report_.port, report_.port == kImplicitTlsPort)));
  RETURN_IF_FAILED(Note(session, WrlSmtpStep::kHello, session.Greet()));
  RETURN_IF_FAILED(progress_.Advance());
  // Whoever offers TLS gets the password only through it, whatever the settings ask.
  if (!session.IsSecure() && ((settings_.flags & kWrlSmtpNeedTls) || session.OffersTls())) {
    RETURN_IF_FAILED(Note(session, WrlSmtpStep::kTls, session.StartTls(host)));
  }
  RETURN_IF_FAILED(progress_.Advance());
  if (settings_.flags & kWrlSmtpNeedAuth) {
    const ErrCode logged_in =
        session.Login(Str_FromBuffer(settings_.user), Str_FromBuffer(settings_.password));
    if (logged_in == kErrNetNoLoginOffered) report_.offered_logins = session.OfferedLogins();
    RETURN_IF_FAILED(Note(session, WrlSmtpStep::kLogin, logged_in));
  }
  return progress_.Advance();
}

ErrCode CSmtpMailer::SendEnvelope(CSmtpSession& session, size_t* accepted_count) {
  RETURN_IF_FAILED(
      Note(session, WrlSmtpStep::kSender, session.SetSender(author_.address), author_.address));
  RETURN_IF_FAILED(progress_.Advance());
  for (const CMailAddress& recipient : recipients_) {
    bool accepted = false;
    if (recipient.IsUsable()) {
      RETURN_IF_FAILED(Note(session, WrlSmtpStep::kRecipient,
                            session.AddRecipient(recipient.address, &accepted), recipient.address));
      if (!accepted)
        report_.refusals.push_back(
            {WrlSmtpStep::kRecipient, recipient.address, Quoted(session.LastReply())});
    }
    *accepted_count += accepted;
  }
  return *accepted_count == 0 ? kErrNetNoRecipient : progress_.Advance();
}

ErrCode CSmtpMailer::SendContent(CSmtpSession& session, std::span<COutgoingFile> files) {
  const std::string boundary = Net_MakeBoundary();
  const std::string delimiter = "\r\n--" + boundary;
  CompleteHeaders(boundary);
  RETURN_IF_FAILED(session.SendData(Net_DoubleLeadingDots(headers_.ToText())));
  RETURN_IF_FAILED(progress_.Advance());

  std::string text = files.empty() ? "" : delimiter + "\r\n" + MakeTextPartHeaders();
  text += "\r\n" + (body_.empty() ? " " : Net_QuotedPrintable(body_));
  RETURN_IF_FAILED(session.SendData(Net_DoubleLeadingDots(text)));
  RETURN_IF_FAILED(progress_.Advance(kBodyUnits));

  for (size_t i = 0; i < files.size(); ++i) {
    RETURN_IF_FAILED(
        session.SendData(delimiter + "\r\n" + MakeAttachmentHeaders(attachments_[i]) + "\r\n"));
    RETURN_IF_FAILED(progress_.Advance());
    RETURN_IF_FAILED(SendFile(session, files[i]));
  }
  return files.empty() ? kOk : session.SendData(delimiter + "--\r\n");
}

ErrCode CSmtpMailer::SendFile(CSmtpSession& session, COutgoingFile& file) {
  std::string lines;
  return file.ForEachBlock(kBytesPerBase64Line * kBytesPerUnit, [&](ByteSpan block) {
    lines.clear();
    for (size_t start = 0; start < block.size(); start += kBytesPerBase64Line) {
      Net_Base64Encode(block.subspan(start, std::min(kBytesPerBase64Line, block.size() - start)),
                       &lines);
      lines += "\r\n";
    }
    RETURN_IF_FAILED(session.SendData(lines));
    return progress_.Advance((block.size() + kBytesPerUnit - 1) / kBytesPerUnit);
  });
}

void CSmtpMailer::CompleteHeaders(const std::string& boundary) {
  headers_.SetEncoded(kFrom, author_.ToHeaderText());
  headers_.SetEncoded(kTo, JoinRecipients(WrlAddressKind::kTo));
  headers_.SetEncoded(kCc, JoinRecipients(WrlAddressKind::kCc));
  if (!subject_.empty()) headers_.Set(kSubject, subject_, kMimeHeaderWhole);
  headers_.SetEncoded(kDate, Net_FormatDate(std::time(nullptr)));
  headers_.SetEncoded(kMessageId,
                      "<" + Net_MakeRandomDigits(kMessageIdDigits) + "." + author_.address + ">");
  if (attachments_.empty()) {
    headers_.SetEncoded(kTransferEncoding, kTextEncoding);
  } else {
    headers_.SetEncoded(kContentType, "multipart/mixed;\r\n\tboundary=" + Net_Quote(boundary));
    headers_.SetEncoded(kTransferEncoding, {});
  }
}

std::string CSmtpMailer::JoinRecipients(WrlAddressKind kind) const {
  std::string list;
  for (const CMailAddress& recipient : recipients_) {
    if (recipient.kind != kind || !recipient.IsUsable()) continue;
    list += (list.empty() ? "" : ",\r\n\t") + recipient.ToHeaderText();
  }
  return list;
}
