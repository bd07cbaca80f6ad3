#include "net/wrl.h"

#include "base/text/string_util.h"
#include "net/host_name.h"
#include "net/mail/mapi_mailer.h"
#include "net/mail/smtp_mailer.h"
#include "net/upload/uploader_factory.h"

namespace {

template <typename Object, typename Work>
ErrCode Call(Object* object, Work&& work) {
  if (!object) return kErrNetInvalidArgument;
  return Err_Guard(ErrFacilityId::kNetwork, work);
}

void DefaultToThisMachine(std::span<char> server) {
  if (server[0] == '\0') Str_CopyTruncA(server.data(), server.size(), "127.0.0.1");
}

}  // namespace

void WRL_Release(CMailMessage* mailer) { delete mailer; }

void WRL_Release(CInetSession* uploader) { delete uploader; }

ErrCode WRL_CreateMailer(WrlMailerPtr* mailer, WrlMailerKind kind, WrlSmtpSettings* settings) {
  return Call(mailer, [&] {
    mailer->reset();
    if (kind == WrlMailerKind::kMapi) {
      mailer->reset(new CMapiMailer());
      return kOk;
    }
    if (kind != WrlMailerKind::kSmtp || !settings || settings->size != sizeof(*settings)) {
      return kErrNetInvalidArgument;
    }
    DefaultToThisMachine(settings->server);
    mailer->reset(new CSmtpMailer(*settings));
    return kOk;
  });
}

ErrCode WRL_MailAddAddresses(CMailMessage* mailer, WrlAddressKind kind, WStringView list,
                             WString* refused) {
  return Call(mailer, [&] { return mailer->AddAddresses(kind, list, refused); });
}

ErrCode WRL_HostToAscii(WStringView host, WString* ascii) {
  if (!ascii) return kErrNetInvalidArgument;
  return Net_HostToAscii(host, ascii);
}

ErrCode WRL_ParseServerAddress(WStringView text, ServerAddress* address) {
  if (!address) return kErrNetInvalidArgument;
  return Net_ParseServerAddress(text, address);
}

WString WRL_WithoutPassword(WStringView text) { return Net_WithoutPassword(text); }

ErrCode WRL_MailSetSubject(CMailMessage* mailer, WStringView text) {
  return Call(mailer, [&] {
    mailer->SetSubject(text);
    return kOk;
  });
}

ErrCode WRL_MailSetBody(CMailMessage* mailer, WStringView text) {
  return Call(mailer, [&] {
    mailer->SetBody(text);
    return kOk;
  });
}

ErrCode WRL_MailAddAttachment(CMailMessage* mailer, WStringView path, WStringView display_name,
                              std::string_view content_type) {
  return Call(mailer, [&] { return mailer->AddAttachment(path, display_name, content_type); });
}

ErrCode WRL_SetTimeout(CMailMessage* mailer, uint32_t milliseconds) {
  return Call(mailer, [&] { return mailer->SetTimeout(milliseconds); });
}

ErrCode WRL_SetTimeout(CInetSession* uploader, uint32_t milliseconds) {
  return Call(uploader, [&] {
    uploader->SetTimeout(milliseconds);
    return kOk;
  });
}

ErrCode WRL_MailSend(CMailMessage* mailer, uint32_t flags) {
  return Call(mailer, [&] { return mailer->Send(flags); });
}

ErrCode WRL_CreateUploader(WrlUploaderPtr* uploader, const WrlServerSettings* server,
                           WrlAccessType access, WrlProxySettings* proxy) {
  return Call(uploader, [&] {
    uploader->reset();
    if (!server || server->size < static_cast<int32_t>(sizeof(*server)) ||
        (proxy && proxy->size != sizeof(*proxy))) {
      return kErrNetInvalidArgument;
    }
    if (access == WrlAccessType::kProxy) {
      if (!proxy) return kErrNetInvalidArgument;
      DefaultToThisMachine(proxy->server);
    }
    std::unique_ptr<CInetSession> session;
    RETURN_IF_FAILED(Net_CreateUploader(*server, access, proxy, &session));
    uploader->reset(session.release());
    return kOk;
  });
}

ErrCode WRL_UploadFile(CInetSession* uploader, std::string_view field_name, WStringView local_path,
                       WStringView remote_name) {
  return Call(uploader, [&] { return uploader->AddFile(field_name, local_path, remote_name); });
}

ErrCode WRL_Commit(CInetSession* uploader, uint32_t flags) {
  return Call(uploader, [&] { return uploader->Commit(flags); });
}

ErrCode WRL_GetMailReport(const CMailMessage* mailer, WrlMailReport* report) {
  if (!mailer || !report) return kErrNetInvalidArgument;
  *report = mailer->Report();
  return kOk;
}

ErrCode WRL_GetTransferReport(const CInetSession* uploader, WrlTransferReport* report) {
  if (!uploader || !report) return kErrNetInvalidArgument;
  *report = uploader->Report();
  return kOk;
}
