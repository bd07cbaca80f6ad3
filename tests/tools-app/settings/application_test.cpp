#include <gmock/gmock.h>

#include <algorithm>

#include "base/error_registry.h"
#include "base/scope_exit.h"
#include "base/text/unicode.h"
#include "base/win/scoped_handle.h"
#include "tests/support/test_util.h"
#include "tools-app/settings/app_errors.h"
#include "tools-app/settings/app_util.h"
#include "tools-app/settings/application_object.h"
#include "tools-app/settings/font_list.h"
#include "tools-app/settings/settings_tree.h"

namespace {

const WString kToolKey = WString(kAppRegistryKey) + L"\\Settings\\TestTool";

std::pair<DWORD, Bytes> Stored(const WString& subkey, const wchar_t* name) {
  DWORD type = REG_NONE;
  Bytes data(4096);
  DWORD size = 4096;
  const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, (kToolKey + subkey).c_str(), name,
                                      RRF_RT_ANY, &type, data.data(), &size);
  data.resize(status == ERROR_SUCCESS ? size : 0);
  return {type, data};
}

void Store(const WString& subkey, const wchar_t* name, DWORD type, const Bytes& data) {
  RegSetKeyValueW(HKEY_CURRENT_USER, (kToolKey + subkey).c_str(), name, type, data.data(),
                  static_cast<DWORD>(data.size()));
}

void RegisterGroups(CSettingsTree* tree) {
  for (const WStringView group : {L"Document", L"LastSelectedWizard"}) tree->Register(group);
}

TEST(SettingsRegistry, KeepsValuesInTheStoredLayoutAndHidesPasswords) {
  const CScopeExit clean([] { RegDeleteTreeW(HKEY_CURRENT_USER, kToolKey.c_str()); });
  CSettingsTree saved;
  RegisterGroups(&saved);
  saved.SetReal(kKeyDocumentPageMarginsLeft, 2);
  saved.SetInt(kKeyDocumentPageOrientation, 1);
  saved.SetText(kKeyDocumentWatermarkText, L"A");
  saved.SetText(kKeyDocumentSecurityUserPassword, L"secret");
  Store(L"\\Stale", L"Value", REG_DWORD, Bytes(4));
  ASSERT_TRUE(saved.SaveUser(L"TestTool"));
  EXPECT_EQ(Stored(L"\\Document\\Page\\Margins", L"Left"),
            std::pair(DWORD{REG_BINARY}, FromHex("00000000 00000040")));
  EXPECT_EQ(Stored(L"\\Document\\Page", L"Orientation"),
            std::pair(DWORD{REG_DWORD}, FromHex("01000000")));
  EXPECT_EQ(Stored(L"\\Document\\Watermark", L"Text").second, FromHex("4100 0000"));
  EXPECT_FALSE(Stored(L"\\LastSelectedWizar", L"").second.empty());
  EXPECT_TRUE(Stored(L"\\Stale", L"Value").second.empty());
  const Bytes sealed = Stored(L"\\Document\\Security", L"UserPassword").second;
  EXPECT_TRUE(std::ranges::search(sealed, Str_ToUtf16Bytes(L"secret", ByteOrder::kLittle)).empty());

  Store(L"\\Document\\Security", L"OwnerPassword", REG_SZ, FromHex("7000 0000"));
  Store(L"\\Document\\Page", L"Orientation", REG_BINARY, Bytes(8, 1));
  CSettingsTree loaded;
  RegisterGroups(&loaded);
  const int32_t default_orientation = loaded.GetInt(kKeyDocumentPageOrientation);
  ASSERT_TRUE(loaded.LoadUser(L"TestTool"));
  EXPECT_EQ(loaded.GetReal(kKeyDocumentPageMarginsLeft), 2);
  EXPECT_EQ(loaded.GetInt(kKeyDocumentPageOrientation), default_orientation);
  EXPECT_EQ(loaded.GetText(kKeyDocumentSecurityUserPassword), L"secret");
  EXPECT_EQ(loaded.GetText(kKeyDocumentSecurityOwnerPassword), L"p");
}

// A value kept in a kind that is not its setting's, as a hand-edited registry may hold, is neither
// read as a wrong number nor dropped: it stays as stored, for the run to name, until the setting is
// given another value. A password whose seal does not open (damaged, or sealed for another account)
// is such a value: read as empty, it would protect a file that anyone opens.
TEST(SettingsRegistry, KeepsAValueOfAnotherKindAsStoredUntilTheSettingChanges) {
  const CScopeExit clean([] { RegDeleteTreeW(HKEY_CURRENT_USER, kToolKey.c_str()); });
  const Bytes as_text = FromHex("3500 0000");
  const std::tuple<const wchar_t*, const wchar_t*, DWORD, Bytes> cases[] = {
      {L"\\Document\\Text", L"Size", REG_DWORD, FromHex("05000000")},
      {L"\\Document\\Text", L"Scale", REG_BINARY, FromHex("0000c842")},
      {L"\\Document\\Page", L"Orientation", REG_SZ, as_text},
      {L"\\Document\\Font", L"Name", REG_DWORD, FromHex("01000000")},
      {L"\\Document\\Security", L"UserPassword", REG_BINARY, FromHex("0000 4450 4150 4901 0102")},
  };
  for (const auto& [subkey, name, type, data] : cases) Store(subkey, name, type, data);
  CSettingsTree loaded;
  RegisterGroups(&loaded);
  ASSERT_TRUE(loaded.LoadUser(L"TestTool"));
  for (const WStringView key :
       {kKeyDocumentTextSize, kKeyDocumentTextScale, kKeyDocumentPageOrientation,
        kKeyDocumentFontName, kKeyDocumentSecurityUserPassword}) {
    SCOPED_TRACE(Str_ToUtf8(key));
    EXPECT_TRUE(loaded.GetEntry(key).IsUnread());
    EXPECT_TRUE(loaded.GetEntry(key).HoldsDefault());
  }
  loaded.SetReal(kKeyDocumentTextSize, 12);
  ASSERT_TRUE(loaded.SaveUser(L"TestTool"));
  EXPECT_EQ(Stored(L"\\Document\\Text", L"Size"),
            std::pair(DWORD{REG_BINARY}, FromHex("00000000 00002840")));
  for (const auto& [subkey, name, type, data] : std::span(cases).subspan(1))
    EXPECT_EQ(Stored(subkey, name), std::pair(type, data)) << Str_ToUtf8(name);
}

// An address may carry the login in it; without one it keeps its stored layout.
TEST(SettingsRegistry, HidesTheLoginOfAnAddress) {
  const CScopeExit clean([] { RegDeleteTreeW(HKEY_CURRENT_USER, kToolKey.c_str()); });
  const struct {
    WStringView key;
    const wchar_t* subkey;
    const wchar_t* name;
    WStringView address;
    bool hidden;
  } kCases[] = {
      {kKeySendFTPServer, L"\\Send\\FTP", L"Server", L"ftp://ann:Ftp-secret@host/in", true},
      {kKeySendHTTPServer, L"\\Send\\HTTP", L"Server", L"ann:Http-secret@host/in", true},
      {kKeySendPROXYServer, L"\\Send\\PROXY", L"Server", L"http://ann:Proxy-secret@proxy", true},
      {kKeySendSMTPServer, L"\\Send\\SMTP", L"Server", L"ann:Smtp-secret@mail.test", true},
      {kKeySendFTPServer, L"\\Send\\FTP", L"Server", L"ftp.test/in", false},
  };
  for (const auto& row : kCases) {
    CSettingsTree saved;
    saved.Register(L"Send");
    saved.SetText(row.key, row.address);
    ASSERT_TRUE(saved.SaveUser(L"TestTool"));
    const Bytes stored = Stored(row.subkey, row.name).second;
    const Bytes plain = Str_ToUtf16Bytes(WString(row.address) + WChar{0}, ByteOrder::kLittle);
    EXPECT_EQ(stored == plain, !row.hidden) << Str_WideToAnsi(row.address);
    const size_t at = row.address.find('@');
    if (at != row.address.npos) {
      const size_t colon = row.address.rfind(':', at);
      const WString password(row.address.substr(colon + 1, at - colon - 1));
      EXPECT_TRUE(
          std::ranges::search(stored, Str_ToUtf16Bytes(password, ByteOrder::kLittle)).empty())
          << Str_WideToAnsi(row.address);
    }
    CSettingsTree loaded;
    loaded.Register(L"Send");
    ASSERT_TRUE(loaded.LoadUser(L"TestTool"));
    EXPECT_EQ(loaded.GetText(row.key), row.address);
  }
}

TEST(Application, HasOneInteractiveInstanceAtATime) {
  {
    CApplicationObject first(false);
    EXPECT_TRUE(first.BecomeInteractive());
    EXPECT_FALSE(CApplicationObject(false).BecomeInteractive());
  }
  EXPECT_TRUE(CApplicationObject(false).BecomeInteractive());
}

TEST(AppUtil, TextsPathsAndNumbers) {
  EXPECT_EQ(App_GetErrorText(kErrAppImportFailed), L"Error: [Application] Import failed.");
  EXPECT_THAT(Str_ToUtf8(App_GetErrorText(kWarnAppPicturesLeftOut)),
              testing::StartsWith("Warning: [Application] The file has reached"));
  EXPECT_EQ(App_GetErrorText(0x83F50BB7), L"");
  EXPECT_EQ(App_GetErrorText(0x82037777), L"Error: [ImagesCore] Unknown code: 0x82037777");
  Err_SetSubject(0x820F27B9, "/Potato");
  EXPECT_EQ(App_GetErrorText(0x820F27B9), L"Error: [PDF Trellan 35] Unsupported filter: /Potato");
  EXPECT_EQ(App_GetFileNamePart(L"C:\\a.b\\c.d.e", false), L"c.d");
  EXPECT_EQ(App_GetFileNamePart(L"a\\b.<c.d>", false), L"b.<c.d>");
  EXPECT_EQ(App_GetFolderPart(L"\\name"), L"\\");
}

TEST(FontList, FindsStylesAndSkipsBadNameRecords) {
  const Bytes table = FromHex(
      "0000 0002 001E  0001 0000 0000 0006 FFFF 0001"
      "0003 0001 0409 0006 0004 0000  0041 0042");
  EXPECT_EQ(App_ReadPostScriptName(table), L"AB");
  CFontList fonts;
  const InstalledFont* bold = fonts.FindFont(L"LiberationSans", L"Bold");
  const InstalledFont* regular = fonts.FindFont(L"liberationsans", L"");
  ASSERT_TRUE(bold && regular);
  EXPECT_GT(bold->weight, regular->weight);
}

}  // namespace
