#include "tools-app/panels/setup_dialogs.h"

#include "base/text/unicode.h"
#include "resources/pdfkorrin3/numbering.h"
#include "resources/pdfkorrin3/signature.h"
#include "resources/pdfkorrin3/text_dialogs.h"
#include "resources/pdfkorrin3/text_output.h"
#include "resources/pdfkorrin3/watermarks.h"
#include "tests/support/test_util.h"
#include "tools-app/model/records/certificates.h"
#include "tools-app/model/records/numbering_settings.h"
#include "tools-app/model/records/watermark_list.h"
#include "tools-app/panels/signature/crypt_handles.h"
#include "tools-app/panels/signature/self_signed_id.h"
#include "tools-app/panels/text/font_dialog.h"
#include "tools-app/panels/text/paragraph_dialogs.h"
#include "tools-app/panels/text/text_format_panel.h"
#include "tools-app/panels/text/text_save_type_panel.h"

namespace {

// Works the controls of a dialog, also those on its tabs.
class CUser {
 public:
  explicit CUser(CWindowRef dialog) : dialog_(dialog) {}

  CWindowRef Find(int id) const { return FindIn(dialog_, id); }
  void Type(int id, std::wstring_view text) const {
    Find(id).SetText(text);
    Report(id, Find(id).IsOfClass(WC_EDITW) ? EN_CHANGE : CBN_EDITCHANGE);
  }
  void Choose(int id, int row) const {
    CComboBox(Find(id)).Select(row);
    Report(id, CBN_SELCHANGE);
  }
  void Check(int id, bool checked) const {
    Find(id).SetChecked(checked);
    Press(id);
  }
  void Press(int id) const { Report(id, BN_CLICKED); }

 private:
  static CWindowRef FindIn(CWindowRef parent, int id) {
    CWindowRef found = parent.Item(id);
    for (const CWindowRef& child : parent.Children()) found = found ? found : FindIn(child, id);
    return found;
  }
  void Report(int id, int code) const {
    Find(id).Parent().Send(WM_COMMAND, MAKEWPARAM(id, code), Find(id).Handle());
  }

  CWindowRef dialog_;
};

class SetupDialogs : public testing::Test {
 protected:
  SetupDialogs() {
    InitCommonControls();
    App_GetSettings().Register(L"Application");
    for (const auto group : {L"General", L"Document", L"Conversion", L"Extraction"})
      settings_.Register(group);
    Set_LoadTextConversion(&format_, settings_);
  }

  // Acts in the next modal dialog, then closes it.
  static void InNextDialog(std::function<void(CUser)> act, int button = IDOK) {
    static std::function<void()> next;
    next = [=] {
      const CWindowRef dialog = GetActiveWindow();
      act(CUser(dialog));
      dialog.PostCommand(button);
    };
    SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR timer, DWORD) {
      if (!CWindowRef(GetActiveWindow()).IsEnabled() || !GetActiveWindow()) return;
      KillTimer(nullptr, timer);
      std::exchange(next, nullptr)();
    });
  }
  static void ConfirmUntouched() {
    InNextDialog([](CUser) {});
  }

  CSettingsTree settings_;
  CTextFormatSettings format_;
};

TEST_F(SetupDialogs, ConfirmedUntouchedChangeNothing) {
  format_.style.size = 10.55;
  format_.style.rendering_mode = static_cast<PdfwRenderMode>(2);
  format_.style.align = TextAlign::kFullJustify;
  format_.style.line_space = -133.33;
  format_.font = {600, true, L"No Such Face"};
  format_.label.text = L"x";
  CTextFormatSettings edited = format_;
  ConfirmUntouched();
  EXPECT_TRUE(Ui_RunFontDialog(&edited.style, &edited.font));
  for (const auto run : {Ui_RunParagraphDialog, Ui_RunSeparatorDialog}) {
    ConfirmUntouched();
    EXPECT_TRUE(run(&edited));
  }
  EXPECT_TRUE(edited == format_);
  for (const auto run : {Ui_RunNumberingSetup, Ui_RunWatermarksSetup, Ui_RunSignatureSetup}) {
    ConfirmUntouched();
    EXPECT_FALSE(run(settings_));
  }
}

// A size past the arrows' end is kept as typed, as the key takes it.
TEST_F(SetupDialogs, FontTakesBothTabsAndWhatIsTyped) {
  InNextDialog([](CUser user) {
    user.Choose(IDC_FONT_STYLE, 3);
    user.Type(IDC_FONT_SIZE, L"750");
    user.Choose(IDC_FONT_SCALE, 1);
  });
  ASSERT_TRUE(Ui_RunFontDialog(&format_.style, &format_.font));
  EXPECT_EQ(
      std::tuple(format_.font.weight, format_.font.italic, format_.style.size, format_.style.scale),
      std::tuple(700, true, 750.0, 150.0));
}

TEST_F(SetupDialogs, LineSpacingKeepsWhatIsTyped) {
  const std::tuple<int, const wchar_t*, double> cases[] = {
      {2, nullptr, -200}, {2, L"14", 14}, {4, L"2.5", -250}, {4, nullptr, -300}, {3, nullptr, 12}};
  format_.style.size = 10;
  for (const auto& [row, typed, stored] : cases) {
    format_.style.line_space = -150;
    InNextDialog([=](CUser user) {
      user.Choose(IDC_TEXT_SPACING, row);
      if (typed) user.Type(IDC_TEXT_AMOUNT, typed);
    });
    Ui_RunParagraphDialog(&format_);
    EXPECT_EQ(format_.style.line_space, stored);
  }
}

TEST_F(SetupDialogs, NewWatermarkKeepsTheEditsOfEveryPage) {
  InNextDialog([](CUser list) {
    list.Check(IDC_LIVE_GLOBAL, false);
    InNextDialog([](CUser editor) {
      editor.Type(IDC_LIVE_TEXT, L"Draft");
      editor.Type(IDC_WATERMARK_OPACITY, L"140");
      editor.Choose(IDC_WATERMARK_TYPE, 1);
      editor.Type(IDC_LIVE_RANGES, L"2-3");
      editor.Type(IDC_WATERMARK_WIDTH, L"25.4");
      editor.Type(IDC_WATERMARK_HEIGHT, L"50.8");
    });
    list.Press(IDC_WATERMARKS_ADD);
  });
  EXPECT_TRUE(Ui_RunWatermarksSetup(settings_));
  CWatermarkList list;
  list.Load(settings_);
  ASSERT_EQ(list.size(), 1u);
  const CWatermarkItem& item = *list.All<CWatermarkItem>()[0];
  EXPECT_EQ(list.mode, WatermarkMode::kPrivate);
  EXPECT_EQ(item.name, L"Watermark #1");
  EXPECT_EQ(item.type, WatermarkType::kImage);
  EXPECT_EQ(item.text_part.text, L"Draft");
  EXPECT_EQ(item.opacity, 100);
  EXPECT_EQ(item.pages.Format(), L"2-3");
  EXPECT_DOUBLE_EQ(item.image_part.width, 72);
  EXPECT_DOUBLE_EQ(item.image_part.height, 144);
}

// The global list stamps the output of every tool, so what Cancel leaves behind would too.
TEST_F(SetupDialogs, CancelledWatermarksListIsAsItWas) {
  CWatermarkList global;
  global.AddNew<CWatermarkItem>()->name = L"Kept";
  global.Save(settings_);
  settings_.SetText(kKeyDocumentWatermarkText, L"Model");
  InNextDialog(
      [](CUser list) {
        InNextDialog([](CUser editor) { editor.Type(IDC_LIVE_TEXT, L"Draft"); });
        list.Press(IDC_WATERMARKS_ADD);
        list.Check(IDC_LIVE_GLOBAL, false);
        InNextDialog([](CUser) {});
        list.Press(IDC_WATERMARKS_ADD);
      },
      IDCANCEL);
  EXPECT_FALSE(Ui_RunWatermarksSetup(settings_));
  CWatermarkList list;
  list.Load(settings_);
  EXPECT_EQ(list.mode, WatermarkMode::kGlobal);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.All<CWatermarkItem>()[0]->name, L"Kept");
  EXPECT_TRUE(settings_.GetBinary(kKeyDocumentWatermarks).empty());
  EXPECT_EQ(settings_.GetText(kKeyDocumentWatermarkText), L"Model");
}

TEST_F(SetupDialogs, NumberingKeepsEachPlaceModesOwnValues) {
  InNextDialog([](CUser page) {
    page.Check(IDC_LIVE_GLOBAL, false);
    page.Type(IDC_NUMBERING_START, L"5");
    InNextDialog([](CUser corrections) {
      corrections.Choose(IDC_LIVE_UNITS, 2);
      corrections.Type(IDC_ERASER_WIDTH, L"30");
      corrections.Find(IDC_ERASER_AUTOMATIC).SetChecked(false);
      corrections.Check(IDC_ERASER_EXACT, true);
      corrections.Type(IDC_ERASER_WIDTH, L"40");
    });
    page.Press(IDC_NUMBERING_CORRECTIONS);
  });
  EXPECT_TRUE(Ui_RunNumberingSetup(settings_));
  CNumberingSettings stored;
  stored.Load(settings_, true);
  EXPECT_EQ(std::tuple(stored.mode, stored.start_at, stored.eraser.auto_place.width,
                       stored.eraser.exact_place.width),
            std::tuple(SettingsScope::kPrivate, 5, 30.0, 40.0));
}

TEST_F(SetupDialogs, PanelsStoreOnlyWhatWasEdited) {
  constexpr int32_t kUnlistedCodePage = 4242;
  settings_.SetInt(kKeyExtractionTextPlainCodePage, kUnlistedCodePage);
  CWindow host;
  host.CreateWith({.style = WS_POPUP});
  CTextFormatPanel format(settings_);
  CTextSaveTypePanel output(settings_);
  for (COptionPanel* panel : std::initializer_list<COptionPanel*>{&format, &output}) {
    panel->CreateModeless(host);
    panel->Load();
    EXPECT_FALSE(panel->Save());
  }
  CUser(format).Type(IDC_FORMAT_COLUMNS, L"99");
  CUser(output).Choose(IDC_OUTPUT_TYPE, 2);
  EXPECT_TRUE(format.Save());
  EXPECT_TRUE(output.Save());
  EXPECT_EQ(settings_.GetInt(kKeyConversionTextColumnsCount), 99);
  EXPECT_EQ(settings_.GetInt(kKeyExtractionTextType), 2);
  EXPECT_EQ(settings_.GetInt(kKeyExtractionTextPlainCodePage), kUnlistedCodePage);
}

// What a control draws.
std::vector<COLORREF> Pixels(CWindowRef control) {
  const RECT client = control.ClientRect();
  const HDC screen = GetDC(nullptr);
  const HDC dc = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  ReleaseDC(nullptr, screen);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  control.Send(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < client.bottom; y += 2) {
    for (int x = 0; x < client.right; x += 2) pixels.push_back(GetPixel(dc, x, y));
  }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return pixels;
}

// Serves the messages, as the dialog's own loop would, for long enough to draw a deferred preview.
void ServeMessages(DWORD milliseconds) {
  const ULONGLONG end = GetTickCount64() + milliseconds;
  for (MSG message; GetTickCount64() < end; Sleep(10)) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
}

void DeleteStoredId(const wchar_t* name) {
  const CScopedCertStore store(CertOpenSystemStoreW(0, L"MY"));
  PCCERT_CONTEXT found = CertFindCertificateInStore(store.Get(), X509_ASN_ENCODING, 0,
                                                    CERT_FIND_SUBJECT_STR_W, name, nullptr);
  if (!found) return;
  Bytes link;
  if (Err_Succeeded(Cert_Fetch(&link, [&](BYTE* buffer, DWORD* size) {
        return CertGetCertificateContextProperty(found, CERT_KEY_PROV_INFO_PROP_ID, buffer, size);
      }))) {
    const auto& key = *reinterpret_cast<CRYPT_KEY_PROV_INFO*>(link.data());
    HCRYPTPROV unused = 0;
    CryptAcquireContextW(&unused, key.pwszContainerName, key.pwszProvName, key.dwProvType,
                         CRYPT_DELETEKEYSET);
  }
  CertDeleteCertificateFromStore(found);
}

// Choosing the new ID again in the list must show nothing new.
TEST_F(SetupDialogs, ANewDigitalIdIsPreviewedAtOnce) {
  constexpr wchar_t kName[] = L"Preview Of A New Id";
  std::vector<COLORREF> before, created, chosen;
  InNextDialog(
      [&](CUser user) {
        ServeMessages(1000);
        before = Pixels(user.Find(IDC_LIVE_PREVIEW));
        InNextDialog([&](CUser id) {
          id.Type(IDC_ID_NAME, kName);
          ServeMessages(1000);  // as long as a user would take
        });
        user.Press(IDC_SIGN_CREATE);
        ServeMessages(1000);
        created = Pixels(user.Find(IDC_LIVE_PREVIEW));
        user.Choose(IDC_SIGN_CERTIFICATES, CComboBox(user.Find(IDC_SIGN_CERTIFICATES)).Selection());
        ServeMessages(1000);
        chosen = Pixels(user.Find(IDC_LIVE_PREVIEW));
      },
      IDCANCEL);
  Ui_RunSignatureSetup(settings_);
  DeleteStoredId(kName);
  ASSERT_FALSE(created.empty());
  EXPECT_NE(before, created);
  EXPECT_EQ(created, chosen);
}

const SelfSignedIdentity kIdentity = {L"Zo\u00EB",        L"R&D", L"Example Ltd",
                                      L"zoe@example.org", L"GB",  2048};

TEST(SelfSignedId, FileOpensOnlyWithItsPassword) {
  const CTempFolder folder;
  ASSERT_OK(Cert_CreateIdFile(kIdentity, L"Secret", folder.File("id.pfx")));
  CCertHandle handle;
  EXPECT_NE(handle.ImportFile(folder.Read("id.pfx"), L"secret"), kOk);
  ASSERT_OK(handle.ImportFile(folder.Read("id.pfx"), L"Secret"));
  EXPECT_EQ(Cert_GetSubjectName(handle.Get(), szOID_COMMON_NAME), kIdentity.name);
  EXPECT_EQ(Cert_GetSubjectName(handle.Get(), szOID_RSA_emailAddr), kIdentity.email);
  EXPECT_TRUE(Cert_GetIdFilePath(L"..\\a:b").ends_with(L"\\Security\\.._a_b.pfx"));
}

// The key container of the user that holds the key of an imported certificate, if any.
WString StoredContainer(PCCERT_CONTEXT certificate) {
  CERT_KEY_CONTEXT attached{};
  DWORD size = sizeof(attached);
  if (!CertGetCertificateContextProperty(certificate, CERT_KEY_CONTEXT_PROP_ID, &attached, &size))
    return {};
  char name[MAX_PATH] = {};
  size = sizeof(name);
  if (!CryptGetProvParam(attached.hCryptProv, PP_CONTAINER, reinterpret_cast<BYTE*>(name), &size,
                         0))
    return {};
  HCRYPTPROV opened = 0;
  const WString container = Str_AnsiToWide(name);
  if (!CryptAcquireContextW(&opened, container.c_str(), nullptr, PROV_RSA_FULL, 0)) return {};
  CryptReleaseContext(opened, 0);
  return container;
}

bool ContainerExists(const WString& name) {
  CScopedCryptProvider opened;
  return CryptAcquireContextW(opened.Receive(), name.c_str(), nullptr, PROV_RSA_FULL, 0);
}

// A system that stores the key of a file in a container of the user, though it was asked to
// keep it in memory, has it deleted on closing; a container of that name that was there before
// the import is the user's own and stays.
TEST(SelfSignedId, KeyOfAFileIsNotLeftInTheUsersKeyStore) {
  const CTempFolder folder;
  ASSERT_OK(Cert_CreateIdFile(kIdentity, L"Secret", folder.File("id.pfx")));
  CCertHandle handle;
  ASSERT_OK(handle.ImportFile(folder.Read("id.pfx"), L"Secret"));
  const WString container = StoredContainer(handle.Get());
  handle.Close();
  if (container.empty()) GTEST_SKIP() << "the system kept the key in memory";
  EXPECT_FALSE(ContainerExists(container));

  CScopedCryptProvider own;
  ASSERT_OK(Cert_OpenProvider(container.c_str(), &own));
  own.Reset();
  ASSERT_OK(handle.ImportFile(folder.Read("id.pfx"), L"Secret"));
  handle.Close();
  EXPECT_TRUE(ContainerExists(container));
  HCRYPTPROV unused = 0;
  CryptAcquireContextW(&unused, container.c_str(), MS_ENHANCED_PROV_W, PROV_RSA_FULL,
                       CRYPT_DELETEKEYSET);
}

TEST(SelfSignedId, StoreHoldsTheCertificateWithItsKey) {
  Bytes thumbprint;
  ASSERT_OK(Cert_CreateIdInStore(kIdentity, &thumbprint));
  CCertHandle handle;
  ASSERT_OK(handle.FindInSystemStore(thumbprint));
  Bytes link;
  ASSERT_OK(Cert_Fetch(&link, [&](BYTE* buffer, DWORD* size) {
    return CertGetCertificateContextProperty(handle.Get(), CERT_KEY_PROV_INFO_PROP_ID, buffer,
                                             size);
  }));
  const auto& key = *reinterpret_cast<CRYPT_KEY_PROV_INFO*>(link.data());
  HCRYPTPROV unused = 0;
  EXPECT_TRUE(CryptAcquireContextW(&unused, key.pwszContainerName, key.pwszProvName, key.dwProvType,
                                   CRYPT_DELETEKEYSET));
  EXPECT_TRUE(CertDeleteCertificateFromStore(CertDuplicateCertificateContext(handle.Get())));
}

}  // namespace
