#pragma once

#include <chrono>

#include "net/mail/mail_message.h"
#include "net/mail/mime_headers.h"
#include "net/outgoing_file.h"
#include "net/progress_scale.h"
#include "net/server_reply.h"

class CSmtpSession;

// Sends the message to an SMTP server: UTF-8 text as quoted-printable, attachments as base64.
class CSmtpMailer final : public CMailMessage {
 public:
  explicit CSmtpMailer(const WrlSmtpSettings& settings);

  // How long the server may take to accept the connection, stay silent, or take nothing.
  ErrCode SetTimeout(uint32_t milliseconds) override {
    timeout_ = std::chrono::milliseconds(milliseconds);
    return kOk;
  }

  ErrCode SetProgress(ProgressCallback callback) override;
  ErrCode SetHeader(std::string_view name, WStringView value, uint32_t flags) override;
  ErrCode Send(uint32_t flags) override;

 private:
  ErrCode CheckReadyToSend() const;
  std::string Quoted(const ServerReply& reply) const;
  // Passes `code` on.
  ErrCode Note(const CSmtpSession& session, WrlSmtpStep step, ErrCode code,
               std::string_view address = {});
  ErrCode OpenSession(CSmtpSession& session);
  ErrCode SendEnvelope(CSmtpSession& session, size_t* accepted_count);
  ErrCode SendContent(CSmtpSession& session, std::span<COutgoingFile> files);
  ErrCode SendFile(CSmtpSession& session, COutgoingFile& file);
  void CompleteHeaders(const std::string& boundary);
  std::string JoinRecipients(WrlAddressKind kind) const;

  WrlSmtpSettings settings_;
  std::chrono::milliseconds timeout_{kWrlDefaultTimeoutMs};
  CMimeHeaders headers_;
  CProgressScale progress_;
};
