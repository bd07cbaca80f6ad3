#include <algorithm>
#include <string_view>

#include "base/text/format.h"
#include "net/mail/mail_address.h"
#include "net/upload/inet_session.h"
#include "net/wrl.h"
#include "tests/support/test_util.h"

TEST(Uploader, TakesItsTargetFromTheTextAndThenFromTheRecord) {
  using enum WrlServerKind;
  const struct {
    WrlServerKind kind;
    const char* text;
    int port;
    const char* expected;
  } cases[] = {
      {kFtp, "host", 0, "2 record@host:21"},
      {kFtp, "host/in", 2121, "2 record@host:2121/in"},
      {kHttp, "host:8080/a?to=http://b#c", 81, "0 record@host:8080/a?to=http://b"},
      {kHttp, "https://host/a", 80, "1 record@host:443/a"},
      {kHttp, "https://host/a", 8443, "1 record@host:8443/a"},
      {kHttp, "ftp://ann:secret@host/", 80, "2 ann@host:21/"},
      // An "@" of the folder or the query ends no login.
      {kFtp, "ftp://ann:p@ss@host/in@box", 0, "2 ann@host:21/in@box"},
      {kHttp, "http://host:8080/in@box?to=a@b", 80, "0 record@host:8080/in@box?to=a@b"},
      {kFtp, "ftp://ann:a%2Fb@host/in", 0, "2 ann@host:21/in"},
  };
  for (const auto& [kind, text, port, expected] : cases) {
    WrlServerSettings server = {.kind = kind, .port = port, .user = L"record"};
    std::ranges::copy(std::string_view(text), server.server);
    WrlUploaderPtr uploader;
    ASSERT_OK(WRL_CreateUploader(&uploader, &server, WrlAccessType::kDirect, nullptr));
    const UploadTarget& target = uploader->Target();
    EXPECT_EQ(Str_FormatA("%d %s@%s:%d%s%s", target.kind, target.user, target.host, target.port,
                          target.path, target.query),
              expected);
  }
}

TEST(Uploader, RefusesBadArgumentsBeforeItConnects) {
  WrlServerSettings server = {.server = L"host"};
  WrlProxySettings proxy = {.size = 524};
  WrlUploaderPtr uploader;
  EXPECT_CODE(WRL_CreateUploader(&uploader, &server, WrlAccessType::kProxy, nullptr),
              kErrNetInvalidArgument);
  EXPECT_CODE(WRL_CreateUploader(&uploader, &server, WrlAccessType::kProxy, &proxy),
              kErrNetInvalidArgument);
  EXPECT_CODE(WRL_Commit(uploader.get()), kErrNetInvalidArgument);

  ASSERT_OK(WRL_CreateUploader(&uploader, &server, WrlAccessType::kDirect, nullptr));
  EXPECT_CODE(WRL_UploadFile(uploader.get(), "a\r\nb", L"file"), kErrNetInvalidArgument);
  EXPECT_CODE(WRL_Commit(uploader.get()), kErrNetNoFiles);
  EXPECT_OK(WRL_UploadFile(uploader.get(), "", L"missing.pdf"));
  EXPECT_CODE(WRL_Commit(uploader.get()), kErrFileNotFound);
}

TEST(SmtpMailer, RefusesAnIncompleteMessageBeforeItConnects) {
  WrlMailerPtr mailer;
  WrlSmtpSettings settings = {.size = 1000};
  EXPECT_CODE(WRL_CreateMailer(&mailer, WrlMailerKind::kSmtp, &settings), kErrNetInvalidArgument);
  settings = {};
  ASSERT_OK(WRL_CreateMailer(&mailer, WrlMailerKind::kSmtp, &settings));
  EXPECT_STREQ(settings.server, "127.0.0.1");

  EXPECT_CODE(WRL_MailSend(mailer.get()), kErrNetNoAuthor);
  WRL_MailAddAddresses(mailer.get(), WrlAddressKind::kFrom, L"a@x\r\nRSET");
  EXPECT_CODE(WRL_MailSend(mailer.get()), kErrNetInvalidArgument);
  WRL_MailAddAddresses(mailer.get(), WrlAddressKind::kFrom, L"a@x");
  WRL_MailAddAddresses(mailer.get(), WrlAddressKind::kTo, L"Only A Name");
  EXPECT_CODE(WRL_MailSend(mailer.get()), kErrNetNoRecipient);
}

TEST(HostNames, GoInTheirAsciiFormOrAreRefused) {
  const std::pair<WStringView, WStringView> cases[] = {
      {L"ftp.b\u00FCcher.example", L"ftp.xn--bcher-kva.example"},
      {L"smtp.\u043F\u0440\u0438\u043C\u0435\u0440.\u0440\u0444", L"smtp.xn--e1afmkfd.xn--p1ai"},
      {L"Host.Example", L"Host.Example"},
      {L"[::1]", L"[::1]"},
      {L"b\u00FCcher..example", L""},
      {L"b\u00FCcher example", L""},
      {L"b\u00FCcher/example", L""},
  };
  for (const auto& [typed, expected] : cases) {
    WString ascii;
    EXPECT_CODE(WRL_HostToAscii(typed, &ascii), expected.empty() ? kErrNetHostNotConvertible : kOk);
    EXPECT_EQ(ascii, expected);
  }
}

// An address goes only as SMTP can carry it.
TEST(MailAddresses, GoInAsciiOrTheFirstThatCannotIsNamed) {
  const struct {
    const wchar_t* list;
    ErrCode code;
    const char* headers;
    const wchar_t* refused;
  } cases[] = {
      {L"Ann <ann@b\u00FCcher.example>, bob@b.test", kOk,
       "\"Ann\" <ann@xn--bcher-kva.example>|<bob@b.test>|", L""},
      {L"bob@b.test; \u00E4nn@a.test", kErrNetAddressNotSendable, "", L"\u00E4nn@a.test"},
      {L"<ann@b\u00FCcher..example>", kErrNetHostNotConvertible, "", L"ann@b\u00FCcher..example"},
  };
  for (const auto& [list, code, headers, refused] : cases) {
    std::vector<CMailAddress> addresses;
    WString named;
    EXPECT_CODE(Net_ParseAddressList(WrlAddressKind::kTo, list, &addresses, &named), code);
    std::string joined;
    for (const CMailAddress& address : addresses) joined += address.ToHeaderText() + "|";
    EXPECT_EQ(joined, headers);
    EXPECT_EQ(named, refused);
  }
}
