#include <utility>

#include "base/error_messages.h"
#include "base/win/windows.h"

// After windows.h.
#include <wininet.h>

namespace {

constexpr uint32_t kFirstInternetError = 12000;
constexpr uint32_t kLastInternetError = 12175;

// The system's words for results that a system's message tables may lack: signing and the mail's
// secure connection report those of certificates and keys, a send those of the internet functions.
constexpr std::pair<uint32_t, std::string_view> kSystemTexts[] = {
    {static_cast<uint32_t>(NTE_BAD_KEY), "Bad Key."},
    {static_cast<uint32_t>(NTE_BAD_DATA), "Bad Data."},
    {static_cast<uint32_t>(NTE_BAD_SIGNATURE), "Invalid Signature."},
    {static_cast<uint32_t>(NTE_BAD_ALGID), "Invalid algorithm specified."},
    {static_cast<uint32_t>(NTE_BAD_FLAGS), "Invalid flags specified."},
    {static_cast<uint32_t>(NTE_BAD_KEY_STATE), "Key not valid for use in specified state."},
    {static_cast<uint32_t>(NTE_NO_KEY), "Key does not exist."},
    {static_cast<uint32_t>(NTE_PERM), "Access denied."},
    {static_cast<uint32_t>(NTE_BAD_KEYSET), "Keyset does not exist"},
    {static_cast<uint32_t>(NTE_KEYSET_NOT_DEF), "The keyset is not defined."},
    {static_cast<uint32_t>(CRYPT_E_NOT_FOUND), "Cannot find object or property."},
    {static_cast<uint32_t>(CRYPT_E_NO_KEY_PROPERTY),
     "Cannot find the certificate and private key for decryption."},
    {static_cast<uint32_t>(CRYPT_E_NO_REVOCATION_CHECK),
     "The revocation function was unable to check revocation for the certificate."},
    {static_cast<uint32_t>(CRYPT_E_REVOCATION_OFFLINE),
     "The revocation function was unable to check revocation because the revocation server was "
     "offline."},
    {static_cast<uint32_t>(CERT_E_EXPIRED),
     "A required certificate is not within its validity period when verifying against the "
     "current system clock or the timestamp in the signed file."},
    {static_cast<uint32_t>(CERT_E_UNTRUSTEDROOT),
     "A certificate chain processed, but terminated in a root certificate which is not trusted "
     "by the trust provider."},
    {static_cast<uint32_t>(CERT_E_CHAINING),
     "A certificate chain could not be built to a trusted root authority."},
    {static_cast<uint32_t>(CERT_E_CN_NO_MATCH),
     "The certificate's CN name does not match the passed value."},
    {static_cast<uint32_t>(SEC_E_UNTRUSTED_ROOT),
     "The certificate chain was issued by an authority that is not trusted."},
    {static_cast<uint32_t>(SEC_E_WRONG_PRINCIPAL), "The target principal name is incorrect."},
    {static_cast<uint32_t>(SEC_E_CERT_EXPIRED), "The received certificate has expired."},
    {static_cast<uint32_t>(SEC_E_CERT_UNKNOWN),
     "An unknown error occurred while processing the certificate."},
    {static_cast<uint32_t>(SEC_E_ILLEGAL_MESSAGE),
     "The message received was unexpected or badly formatted."},
    {static_cast<uint32_t>(SEC_E_ALGORITHM_MISMATCH),
     "The client and server cannot communicate, because they do not possess a common algorithm."},
    {static_cast<uint32_t>(SEC_E_INTERNAL_ERROR), "The secure connection failed in the system."},
    {ERROR_INTERNET_TIMEOUT, "The operation timed out"},
    {ERROR_INTERNET_EXTENDED_ERROR, "The server returned extended information"},
    {ERROR_INTERNET_NAME_NOT_RESOLVED, "The server name or address could not be resolved"},
    {ERROR_INTERNET_INCORRECT_USER_NAME, "The user name was not allowed"},
    {ERROR_INTERNET_INCORRECT_PASSWORD, "The password was not allowed"},
    {ERROR_INTERNET_LOGIN_FAILURE, "The login request was denied"},
    {ERROR_INTERNET_CANNOT_CONNECT, "A connection with the server could not be established"},
    {ERROR_INTERNET_CONNECTION_ABORTED, "The connection with the server was terminated abnormally"},
    {ERROR_INTERNET_CONNECTION_RESET, "The connection with the server was reset"},
    {ERROR_INTERNET_INVALID_CA, "The certificate authority is invalid or incorrect"},
    {ERROR_INTERNET_SEC_CERT_CN_INVALID,
     "The host name in the certificate is invalid or does not match"},
    {ERROR_INTERNET_SEC_CERT_DATE_INVALID, "The date in the certificate is invalid or has expired"},
    {ERROR_INTERNET_SEC_CERT_ERRORS, "The server's certificate contains errors"},
    {ERROR_INTERNET_SEC_INVALID_CERT, "The server's certificate is invalid"},
    {ERROR_INTERNET_SEC_CERT_REVOKED, "The server's certificate has been revoked"},
    {ERROR_INTERNET_SEC_CERT_NO_REV, "The revocation of the server's certificate was not checked"},
    {ERROR_INTERNET_SEC_CERT_REV_FAILED,
     "The revocation of the server's certificate could not be checked"},
    {ERROR_INTERNET_CLIENT_AUTH_CERT_NEEDED, "The server asks for a client certificate"},
    {ERROR_INTERNET_SECURITY_CHANNEL_ERROR, "The secure connection failed in the system"},
    {WSAETIMEDOUT, "The server did not respond within the time limit"},
    {WSAECONNABORTED, "The connection to the server was broken off"},
};

}  // namespace

ErrCode Err_LastSystemError() {
  const DWORD error = GetLastError();
  return Err_FromSystem(error == ERROR_SUCCESS ? ERROR_GEN_FAILURE : error);
}

// The texts of the internet functions' errors are theirs, not the system's.
std::string Err_SystemMessage(uint32_t error) {
  const bool is_internet = error >= kFirstInternetError && error <= kLastInternetError;
  const HMODULE internet = is_internet ? GetModuleHandleW(L"wininet.dll") : nullptr;
  char text[1024];
  const DWORD length =
      FormatMessageA((internet ? FORMAT_MESSAGE_FROM_HMODULE : FORMAT_MESSAGE_FROM_SYSTEM) |
                         FORMAT_MESSAGE_IGNORE_INSERTS,
                     internet, error, LANG_USER_DEFAULT, text, sizeof text, nullptr);
  if (length) return {text, length};
  for (const auto& [code, known] : kSystemTexts) {
    if (code == error) return std::string(known) + "\r\n";
  }
  return {};
}
