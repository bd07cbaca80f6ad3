// Runs one job of the network library and prints its result code:
//   send_driver smtp|mapi|ftp|http|trust|distrust [name=value]...
#include <algorithm>
#include <cstdio>
#include <map>

#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "net/mail/mail_message.h"
#include "net/upload/inet_session.h"
#include "net/wrl.h"

// Needs the Windows types.
#include <wincrypt.h>

namespace {

class CArguments {
 public:
  explicit CArguments(std::span<wchar_t*> arguments) {
    for (const WStringView argument : arguments) {
      const size_t equals = argument.find('=');
      values_[WString(argument.substr(0, equals))].emplace_back(argument.substr(equals + 1));
    }
  }

  const std::vector<WString>& All(const WString& name) { return values_[name]; }
  WString Text(const WString& name) { return All(name).empty() ? L"" : All(name).front(); }
  int Number(const WString& name) { return Str_ToInt(Str_WideToAnsi(Text(name))); }

  template <typename Record>
  Record Server(const WString& prefix = {}) {
    Record record = {.port = Number(prefix + L"port")};
    Fill(record.server, Text(prefix + L"server"));
    Fill(record.user, Text(prefix + L"user"));
    Fill(record.password, Text(prefix + L"password"));
    return record;
  }

  static void Fill(std::span<char> field, const WString& text) {
    Str_WideToAnsi(text).copy(field.data(), field.size());
  }
  static void Fill(std::span<WChar> field, const WString& text) {
    text.copy(field.data(), field.size());
  }

  ProgressCallback Canceller() {
    return [limit = Number(L"cancel_at")](ProgressKind kind, uint32_t value) {
      return limit == 0 || kind != ProgressKind::kPosition || static_cast<int>(value) < limit;
    };
  }

 private:
  std::map<WString, std::vector<WString>> values_;
};

ErrCode Mail(WrlMailerKind kind, CArguments& arguments) {
  auto settings = arguments.Server<WrlSmtpSettings>();
  // The mail record carries its login in UTF-8.
  std::ranges::fill(settings.user, '\0');
  std::ranges::fill(settings.password, '\0');
  Str_ToUtf8(arguments.Text(L"user")).copy(settings.user, sizeof(settings.user) - 1);
  Str_ToUtf8(arguments.Text(L"password")).copy(settings.password, sizeof(settings.password) - 1);
  settings.flags =
      (settings.user[0] ? kWrlSmtpNeedAuth : 0) | (arguments.Number(L"tls") ? kWrlSmtpNeedTls : 0);
  WrlMailerPtr mailer;
  RETURN_IF_FAILED(WRL_CreateMailer(&mailer, kind, &settings));
  mailer->SetProgress(arguments.Canceller());
  if (const int timeout = arguments.Number(L"timeout_ms")) WRL_SetTimeout(mailer.get(), timeout);
  WRL_MailAddAddresses(mailer.get(), WrlAddressKind::kFrom, arguments.Text(L"sender"));
  WRL_MailAddAddresses(mailer.get(), WrlAddressKind::kTo, arguments.Text(L"to"));
  WRL_MailAddAddresses(mailer.get(), WrlAddressKind::kCc, arguments.Text(L"cc"));
  WRL_MailSetSubject(mailer.get(), arguments.Text(L"subject"));
  WRL_MailSetBody(mailer.get(), arguments.Text(L"body"));
  for (const WString& path : arguments.All(L"file")) WRL_MailAddAttachment(mailer.get(), path);
  return WRL_MailSend(mailer.get(), arguments.Number(L"dialog") ? kWrlSendWithDialog : 0);
}

ErrCode Upload(WrlServerKind kind, CArguments& arguments) {
  auto server = arguments.Server<WrlServerSettings>();
  server.kind = kind;
  auto proxy = arguments.Server<WrlProxySettings>(L"proxy_");
  WrlUploaderPtr uploader;
  RETURN_IF_FAILED(WRL_CreateUploader(
      &uploader, &server, proxy.port ? WrlAccessType::kProxy : WrlAccessType::kDirect, &proxy));
  uploader->SetProgress(arguments.Canceller());
  if (const int timeout = arguments.Number(L"timeout_ms")) WRL_SetTimeout(uploader.get(), timeout);
  for (const WString& path : arguments.All(L"file")) {
    RETURN_IF_FAILED(WRL_UploadFile(uploader.get(), Str_ToUtf8(arguments.Text(L"field")), path));
  }
  return WRL_Commit(uploader.get(), arguments.Number(L"passive") ? kWrlCommitPassiveFtp : 0);
}

// Adds a DER certificate to the user's trusted roots, or removes it.
ErrCode SetTrusted(const WString& path, bool trusted) {
  Bytes encoded;
  RETURN_IF_FAILED(File_ReadAll(path, &encoded));
  const HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_SYSTEM_REGISTRY_W, 0, 0,
                                         CERT_SYSTEM_STORE_CURRENT_USER, L"Root");
  PCCERT_CONTEXT stored = nullptr;
  if (!CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, encoded.data(), encoded.size(),
                                        CERT_STORE_ADD_USE_EXISTING, trusted ? nullptr : &stored)) {
    return Err_LastSystemError();
  }
  if (stored) CertDeleteCertificateFromStore(stored);
  CertCloseStore(store, 0);
  return kOk;
}

ErrCode Run(WStringView job, CArguments arguments) {
  if (job == L"smtp") return Mail(WrlMailerKind::kSmtp, arguments);
  if (job == L"mapi") return Mail(WrlMailerKind::kMapi, arguments);
  if (job == L"ftp") return Upload(WrlServerKind::kFtp, arguments);
  if (job == L"http") return Upload(WrlServerKind::kHttp, arguments);
  return SetTrusted(arguments.Text(L"file"), job == L"trust");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  std::printf("%08X\n", Run(argv[1], CArguments({argv + 2, argv + argc})));
  return 0;
}
