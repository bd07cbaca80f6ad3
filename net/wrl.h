#pragma once

#include <memory>

#include "base/types.h"
#include "net/server_address.h"
#include "net/wrl_errors.h"
#include "net/wrl_types.h"

// The network library's flat interface: e-mail by Simple MAPI or SMTP, upload by FTP or HTTP.
// Everything runs on the calling thread. A null handle gives kErrNetInvalidArgument.

class CMailMessage;
class CInetSession;

void WRL_Release(CMailMessage* mailer);
void WRL_Release(CInetSession* uploader);

struct WrlReleaser {
  void operator()(auto* object) const { WRL_Release(object); }
};
using WrlMailerPtr = std::unique_ptr<CMailMessage, WrlReleaser>;
using WrlUploaderPtr = std::unique_ptr<CInetSession, WrlReleaser>;

// Only an SMTP mailer needs `settings`; an empty server there is replaced by "127.0.0.1".
ErrCode WRL_CreateMailer(WrlMailerPtr* mailer, WrlMailerKind kind, WrlSmtpSettings* settings);
// `list` holds entries such as "a@b.org" or "Name <a@b.org>", separated by ";" or ",". A domain
// beyond ASCII goes in its ASCII form. An address that cannot go (kErrNetAddressNotSendable,
// kErrNetHostNotConvertible) adds nothing of the list, and `refused` receives it.
ErrCode WRL_MailAddAddresses(CMailMessage* mailer, WrlAddressKind kind, WStringView list,
                             WString* refused = nullptr);
ErrCode WRL_MailSetSubject(CMailMessage* mailer, WStringView text);
ErrCode WRL_MailSetBody(CMailMessage* mailer, WStringView text);
// By default the recipient sees the file's own name, with the type application/octet-stream.
ErrCode WRL_MailAddAttachment(CMailMessage* mailer, WStringView path, WStringView display_name = {},
                              std::string_view content_type = {});
// How long an SMTP server may take to accept the connection, to answer, or to take a block.
ErrCode WRL_SetTimeout(CMailMessage* mailer, uint32_t milliseconds);
// Gives kWarnNetInvalidRecipients when the message reached only some of its recipients.
ErrCode WRL_MailSend(CMailMessage* mailer, uint32_t flags = 0);
// Of the last send: what an SMTP server refused. A mail client tells nothing of its server.
ErrCode WRL_GetMailReport(const CMailMessage* mailer, WrlMailReport* report);

// The ASCII form of a host name for the narrow records; kErrNetHostNotConvertible when it has none.
// The uploaders convert the host of their address themselves.
ErrCode WRL_HostToAscii(WStringView host, WString* ascii);
// A server's address split as every uploader and mailer splits it (Net_ParseServerAddress), and
// the same address as it may be shown, without its password.
ErrCode WRL_ParseServerAddress(WStringView text, ServerAddress* address);
WString WRL_WithoutPassword(WStringView text);

// `proxy` is needed for WrlAccessType::kProxy. FTP always uses the system's settings.
ErrCode WRL_CreateUploader(WrlUploaderPtr* uploader, const WrlServerSettings* server,
                           WrlAccessType access, WrlProxySettings* proxy);
// The same for an upload's server, and its proxy.
ErrCode WRL_SetTimeout(CInetSession* uploader, uint32_t milliseconds);
// Queues a file. Over HTTP it replaces one that was queued under the same form field, whose name
// is in UTF-8.
ErrCode WRL_UploadFile(CInetSession* uploader, std::string_view field_name, WStringView local_path,
                       WStringView remote_name = {});
// Transfers the queued files, and succeeds only when the server has taken them all.
ErrCode WRL_Commit(CInetSession* uploader, uint32_t flags = 0);
// Of the last commit.
ErrCode WRL_GetTransferReport(const CInetSession* uploader, WrlTransferReport* report);
