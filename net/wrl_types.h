#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/types.h"

// The texts of the mail and proxy records are in the ANSI code page; those of the upload target
// are wide, since its folder and account are the user's own text and reach the server as such.
// A text that fills its field needs no NUL.

enum class WrlMailerKind : int32_t { kMapi = 0, kSmtp = 1 };
enum class WrlAddressKind : int32_t { kFrom = 0, kTo = 1, kCc = 2 };
enum class WrlServerKind : int32_t { kHttp = 0, kHttps = 1, kFtp = 2 };
// The values are WinInet's open types.
enum class WrlAccessType : int32_t { kSystem = 0, kDirect = 1, kProxy = 3 };

// WrlSmtpSettings::flags
inline constexpr int32_t kWrlSmtpNeedAuth = 1;
inline constexpr int32_t kWrlSmtpNeedTls = 2;
// WRL_MailSend: let the mail client show its own send dialog.
inline constexpr uint32_t kWrlSendWithDialog = 8;
// WRL_Commit
inline constexpr uint32_t kWrlCommitPassiveFtp = 1;

struct WrlSmtpSettings {
  int32_t size = sizeof(WrlSmtpSettings);
  char server[256] = {};  // empty: this machine
  int32_t port = 0;       // 0: the standard port
  // In UTF-8, as SASL has a login written.
  char user[128] = {};
  char password[128] = {};
  int32_t flags = 0;
};
static_assert(sizeof(WrlSmtpSettings) == 524);

// What a URL in `server` names (scheme, port, user, password) holds over the other fields.
struct WrlServerSettings {
  int32_t size = sizeof(WrlServerSettings);
  WrlServerKind kind = WrlServerKind::kHttp;
  WChar server[256] = {};
  int32_t port = 0;  // 0, or the standard port of `kind`: the standard port of the scheme
  WChar user[128] = {};
  WChar password[128] = {};
};

struct WrlProxySettings {
  int32_t size = sizeof(WrlProxySettings);
  char server[256] = {};  // empty: this machine
  int32_t port = 0;
  char user[128] = {};
  char password[128] = {};
};
static_assert(sizeof(WrlProxySettings) == 520);

enum class WrlLoginPart : int32_t { kNone, kUser, kPassword };

// The steps of an upload, in their order.
enum class WrlUploadStep : int32_t {
  kNone,
  kConnection,  // reaching the server, and its greeting
  kLogin,
  kFolder,   // entering the folder, or making it
  kRequest,  // an HTTP request before the form
  kFile,     // sending a file
  kAnswer,   // the server's word that it took the file
  kTunnel,   // a proxy's tunnel to a secure server
  kData,     // an FTP data connection for a file
};

// How long a server may take to accept the connection, to answer, or to take a block, unless the
// caller sets another limit.
inline constexpr uint32_t kWrlDefaultTimeoutMs = 60'000;

// How far an upload went. The files count in the order they were queued.
struct WrlTransferReport {
  // The first files that arrived.
  size_t files_taken = 0;
  bool file_failed = false;
  // The one that failed: the file after those taken, unless it stopped the upload before any
  // file went (one that cannot be read, or a name that the server cannot take).
  size_t failed_file = 0;
  // The server's refusal of that file, as it stands, when it gave one.
  std::string server_reply;
  // The part of the login that could not go as it was typed, which stopped the upload before it
  // connected.
  WrlLoginPart login_refused = WrlLoginPart::kNone;
  // The server that the upload was for: its host, in its ASCII form, and its port; or the proxy's,
  // when the proxy failed before it passed anything on.
  WString host;
  uint16_t port = 0;
  bool by_proxy = false;
  // The step that failed, and on which the server's reply, if any, is `server_reply`.
  WrlUploadStep step = WrlUploadStep::kNone;
  // The login schemes that a web server that refused the login offered, as "Basic, Digest".
  std::string offered_logins;
  // Whether a part of the failed file may be left on the server under its name.
  bool part_left = false;
  // The folder that the server would not enter or make, as the address names it.
  WString folder;
  // The address of another host than the server that opened an active FTP data connection.
  WString data_host;
};

// The parts of a message.
enum class WrlMailPart : int32_t { kNone, kSubject, kBody, kFrom, kTo, kCc, kAttachment };

// The steps of an SMTP dialogue that a server may refuse.
enum class WrlSmtpStep : int32_t {
  kGreeting,   // the connection
  kTls,        // STARTTLS
  kLogin,      // AUTH
  kSender,     // MAIL FROM
  kRecipient,  // RCPT TO
  kData,       // DATA
  kMessage,    // the end of the message
  kContent,    // the message between DATA and its end
  kHello,      // EHLO or HELO
};

// A refusal of an SMTP step by the server, and the sender or recipient of that step.
struct WrlSmtpRefusal {
  WrlSmtpStep step = WrlSmtpStep::kGreeting;
  std::string address;
  // Its final line, as the server wrote it; empty when the server gave no answer in time, or
  // closed the connection instead.
  std::string server_reply;
};

// How far the last sending went: the server, once it was reached for, the recipients that it
// refused, in their order, and then the refusal that stopped the sending, if one did.
struct WrlMailReport {
  std::string host;
  uint16_t port = 0;
  std::vector<WrlSmtpRefusal> refusals;
  // The login mechanisms of a server that offers none that can be given, as "CRAM-MD5, XOAUTH2".
  std::string offered_logins;
  // What a mail client that takes only the code page could not take as it is; of an attachment,
  // its place among those added.
  WrlMailPart unsendable = WrlMailPart::kNone;
  size_t unsendable_index = 0;
};
