#pragma once

#include "base/error.h"

template <typename Code>
constexpr ErrCode Net_MakeError(Code code, ErrSeverity severity = ErrSeverity::kError) {
  return Err_Make(ErrFacilityId::kNetwork, code, severity);
}

inline constexpr ErrCode kErrNetInvalidArgument = Net_MakeError(ErrCommon::kInvalidArgument);
inline constexpr ErrCode kErrNetCancelled = Net_MakeError(ErrCommon::kCancelled);
inline constexpr ErrCode kErrNetNotSupported = Net_MakeError(ErrCommon::kNotSupported);

inline constexpr ErrCode kErrNetUnknownResponse = Net_MakeError(0x2710);
// The server refused a command, a message or an upload.
inline constexpr ErrCode kErrNetRefused = Net_MakeError(0x2711);
inline constexpr ErrCode kErrNetAuthRequired = Net_MakeError(0x2712);
inline constexpr ErrCode kErrNetAuthTooWeak = Net_MakeError(0x2713);
inline constexpr ErrCode kErrNetEncryptionRequired = Net_MakeError(0x2714);
inline constexpr ErrCode kErrNetNoAuthor = Net_MakeError(0x2715);
inline constexpr ErrCode kErrNetNoRecipient = Net_MakeError(0x2716);
// The message went, but not to everyone.
inline constexpr ErrCode kWarnNetInvalidRecipients = Net_MakeError(0x2717, ErrSeverity::kWarning);
inline constexpr ErrCode kErrNetProxyAuth = Net_MakeError(0x2718);
inline constexpr ErrCode kErrNetServerAuth = Net_MakeError(0x2719);
inline constexpr ErrCode kErrNetNoFiles = Net_MakeError(0x271A);
inline constexpr ErrCode kErrNetMapiNotInstalled = Net_MakeError(0x271B);
inline constexpr ErrCode kErrNetMapiNotLoaded = Net_MakeError(0x271C);
inline constexpr ErrCode kErrNetMapiCorrupted = Net_MakeError(0x271D);
// An upload's settings name no server.
inline constexpr ErrCode kErrNetNoServer = Net_MakeError(0x2780);
// An SMTP server that will not switch to TLS.
inline constexpr ErrCode kErrNetTlsRefused = Net_MakeError(0x2781);
// A file name that the FTP server would get changed, or shared with another file of the upload.
inline constexpr ErrCode kErrNetNameNotSendable = Net_MakeError(0x2782);
inline constexpr ErrCode kErrNetNameTaken = Net_MakeError(0x2783);
// The folder of an FTP address that the server would get changed.
inline constexpr ErrCode kErrNetFolderNotSendable = Net_MakeError(0x2784);
// A host name beyond ASCII that has no ASCII form.
inline constexpr ErrCode kErrNetHostNotConvertible = Net_MakeError(0x2785);
// An e-mail address whose part before the "@" is beyond ASCII, which SMTP cannot carry.
inline constexpr ErrCode kErrNetAddressNotSendable = Net_MakeError(0x2786);
// A user name or password that the server would get changed.
inline constexpr ErrCode kErrNetLoginNotSendable = Net_MakeError(0x2787);
// A text of a message that a mail client taking only the code page would get changed.
inline constexpr ErrCode kErrNetTextNotSendable = Net_MakeError(0x2788);
// A mail server that offers no login mechanism that the mailer can give; no login went.
inline constexpr ErrCode kErrNetNoLoginOffered = Net_MakeError(0x2789);
// A file written while it was being sent; what went of it is no version of the file.
inline constexpr ErrCode kErrNetFileChanged = Net_MakeError(0x278A);
// An active FTP data connection that came from another host than the server; it got nothing.
inline constexpr ErrCode kErrNetDataFromOtherHost = Net_MakeError(0x278B);

// The platform's words for a server that let a time limit run out (WSAETIMEDOUT, and WinInet's
// ERROR_INTERNET_TIMEOUT), and for one that closed the connection (WSAECONNRESET).
inline constexpr ErrCode kErrNetTimedOut = Err_FromSystem(10060);
inline constexpr ErrCode kErrNetInternetTimedOut = Err_FromSystem(12002);
inline constexpr ErrCode kErrNetConnectionClosed = Err_FromSystem(10054);
inline constexpr ErrCode kErrNetConnectionAborted = Err_FromSystem(10053);

// Whether a server let a time limit run out, in the words of either layer.
constexpr bool Net_IsTimeout(ErrCode code) {
  return code == kErrNetTimedOut || code == kErrNetInternetTimedOut;
}

// Simple MAPI's own error numbers follow this code.
inline constexpr uint32_t kNetMapiCodeBase = 0x2723;
inline constexpr ErrCode kErrNetMapiFailure = Net_MakeError(0x2725);
inline constexpr ErrCode kErrNetMapiAttachmentNotFound = Net_MakeError(0x272E);
