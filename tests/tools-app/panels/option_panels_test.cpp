#include "base/text/unicode.h"
#include "imaging/core/iqv_page.h"
#include "resources/pdfkorrin3/panels/file_panels.h"
#include "resources/pdfkorrin3/panels/page_panels.h"
#include "resources/pdfkorrin3/panels/pdf_panels.h"
#include "resources/pdfkorrin3/panels/send_panels.h"
#include "tests/support/test_util.h"
#include "tests/tools-app/panels/panel_test_util.h"
#include "tools-app/model/records/document_options.h"
#include "tools-app/model/records/image_extraction_settings.h"
#include "tools-app/panels/files/image_file_type_panel.h"
#include "tools-app/panels/files/open_file_panel.h"
#include "tools-app/panels/layout/images_layout_panel.h"
#include "tools-app/panels/layout/page_general_panel.h"
#include "tools-app/panels/pdf/compression_panel.h"
#include "tools-app/panels/pdf/decorations_panel.h"
#include "tools-app/panels/pdf/doc_info_panel.h"
#include "tools-app/panels/pdf/downsampling_panel.h"
#include "tools-app/panels/pdf/optimization_panel.h"
#include "tools-app/panels/pdf/security_panel.h"
#include "tools-app/panels/pdf/viewer_prefs_panel.h"
#include "tools-app/panels/send/ftp_panel.h"
#include "tools-app/panels/send/http_panel.h"
#include "tools-app/panels/send/mail_panel.h"
#include "tools-app/settings/refused_field_texts.h"
#include "tools-app/settings/setting_rule.h"

namespace {

using PanelFactory = std::function<std::unique_ptr<COptionPanel>(CSettingsTree&)>;

template <typename Panel, auto... kArguments>
std::unique_ptr<COptionPanel> Make(CSettingsTree& settings) {
  return std::make_unique<Panel>(settings, kArguments...);
}

const PanelFactory kPanels[] = {
    Make<CViewerPrefsPanel>,  Make<CCompressionPanel>,  Make<COptimizationPanel, false>,
    Make<CDownsamplingPanel>, Make<CSecurityPanel>,     Make<CDocInfoPanel, true>,
    Make<CDecorationsPanel>,  Make<CImagesLayoutPanel>, Make<CPageGeneralPanel>,
    Make<CMailPanel>,         Make<CFtpPanel>,          Make<CHttpPanel>,
};

// Changes a control to another valid state; false for one that holds no value.
bool Alter(CWindowRef control) {
  const DWORD button_type = control.Style() & BS_TYPEMASK;
  if (control.IsOfClass(WC_BUTTONW)) {
    if (button_type != BS_AUTOCHECKBOX &&
        (button_type != BS_AUTORADIOBUTTON || control.IsChecked())) {
      return false;
    }
    control.Send(BM_CLICK);
  } else if (control.IsOfClass(WC_COMBOBOXW) && (control.Style() & 3) == CBS_DROPDOWNLIST) {
    const CComboBox list(control);
    list.Select((list.Selection() + 1) % list.Count());
    control.Parent().Send(WM_COMMAND, MAKEWPARAM(control.Id(), CBN_SELCHANGE), control.Handle());
  } else if (control.IsOfClass(WC_COMBOBOXW)) {
    control.SetText(L"250");
  } else if (control.IsOfClass(WC_EDITW)) {
    control.SetText(control.Text().find('.') != WString::npos ? L"7.0" : L"7");
  } else {
    return false;
  }
  return true;
}

WString StateOf(CWindowRef control) {
  return control.IsOfClass(WC_BUTTONW) ? std::to_wstring(control.IsChecked()) : control.Text();
}

}  // namespace

TEST_F(PanelTest, UntouchedPanelsKeepEvenWhatTheyCannotShow) {
  settings_.SetInt(kKeyDocumentGeneralVersion, 0x17);
  settings_.SetInt(kKeyDocumentGeneralViewerTextRightToLeft, 1);
  settings_.SetInt(kKeyDocumentCompressionColorJpegQuality, 150);
  settings_.SetInt(kKeyGeneralUnits, 9);
  settings_.SetText(kKeyDocumentSecurityUserPassword, L"without its box");
  const auto before = Snapshot();
  for (const PanelFactory& make : kPanels) {
    const auto panel = make(settings_);
    Open(*panel);
    panel->Retranslate();
    EXPECT_FALSE(panel->Save());
  }
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(PanelTest, EveryControlReachesTheSettingsAndComesBackFromTheRegistry) {
  // Controls that count only while another is set.
  const std::map<int, WStringView> needs = {
      {IDC_SECURITY_USER, kKeyDocumentSecurityEnableUserPassword},
      {IDC_SECURITY_OWNER, kKeyDocumentSecurityEnableOwnerPassword}};
  for (const PanelFactory& make : kPanels) {
    const auto sample = make(settings_);
    Open(*sample);
    for (const CWindowRef& control : sample->Children()) {
      const int id = control.Id();
      SCOPED_TRACE(Str_FormatA("panel %d, control %d", &make - kPanels, id));
      CSettingsTree settings, restarted;
      for (const wchar_t* group : {L"General", L"Document", L"Conversion", L"Send"}) {
        settings.Register(group);
        restarted.Register(group);
      }
      settings.SetInt(kKeyDocumentGeneralPageMode, PdfwPageMode::kFullScreen);
      if (needs.contains(id)) settings.SetInt(needs.at(id), true);

      const auto edited = make(settings);
      Open(*edited);
      const WString old_state = StateOf(edited->Item(id));
      edited->Item(id).Enable();
      if (!Alter(edited->Item(id))) continue;
      edited->Save();
      ASSERT_TRUE(settings.SaveUser(L"TestPanels") && restarted.LoadUser(L"TestPanels"));
      const auto reopened = make(restarted);
      Open(*reopened);
      EXPECT_NE(StateOf(reopened->Item(id)), old_state);
      EXPECT_EQ(StateOf(reopened->Item(id)), StateOf(edited->Item(id)));
    }
  }
  RegDeleteTreeW(HKEY_CURRENT_USER, (WString(kAppRegistryKey) + L"\\Settings\\TestPanels").c_str());
}

TEST_F(PanelTest, CompressionKeepsTheTypedQualityAndDropsTheMethodsWithGraphics) {
  CCompressionPanel panel(settings_);
  Open(panel);
  Type(panel, IDC_COMPRESS_QUALITY, L"150");
  Choose(panel, IDC_COMPRESS_COLOR_METHOD, L"JPEG/ZIP");
  EXPECT_TRUE(panel.Save());
  EXPECT_EQ(settings_.GetInt(kKeyDocumentCompressionColorJpegQuality), 150);
  EXPECT_EQ(settings_.GetInt(kKeyDocumentCompressionColorType), 3);

  Click(panel, IDC_COMPRESS_GRAPHICS);
  EXPECT_FALSE(panel.Item(IDC_COMPRESS_COLOR_METHOD).IsEnabled());
  EXPECT_TRUE(panel.Save());
  EXPECT_EQ(settings_.GetInt(kKeyDocumentCompressionColorType), 0);
}

TEST_F(PanelTest, SecurityStoresNoPasswordWhoseBoxIsClear) {
  CSecurityPanel panel(settings_);
  Open(panel);
  Click(panel, IDC_SECURITY_USE);
  Click(panel, IDC_SECURITY_NEED_OWNER);
  Type(panel, IDC_SECURITY_USER, L"user");
  Type(panel, IDC_SECURITY_OWNER, L"owner");
  Choose(panel, IDC_SECURITY_128_PRINTING, L"Fully Allowed");
  EXPECT_TRUE(panel.Save());
  EXPECT_EQ(settings_.GetText(kKeyDocumentSecurityUserPassword), L"");
  EXPECT_EQ(settings_.GetText(kKeyDocumentSecurityOwnerPassword), L"owner");
  EXPECT_TRUE(settings_.GetBool(kKeyDocumentSecurity128AllowFinePrinting));
  EXPECT_FALSE(settings_.GetBool(kKeyDocumentSecurity128AllowPrinting));
}

// Each stored right counts: a list shows the widest of its own, and keeps them all until a row is
// chosen.
TEST_F(PanelTest, SecurityListsShowTheWidestStoredRightAndKeepTheOthers) {
  settings_.SetInt(kKeyDocumentSecurityEnable, 1);
  for (const WStringView key :
       {kKeyDocumentSecurity128AllowPrinting, kKeyDocumentSecurity128AllowFinePrinting,
        kKeyDocumentSecurity128AllowAssembly, kKeyDocumentSecurity128AllowFormFilling}) {
    settings_.SetInt(key, 1);
  }
  CSecurityPanel panel(settings_);
  Open(panel);
  EXPECT_EQ(panel.Item(IDC_SECURITY_128_PRINTING).Text(), L"Fully Allowed");
  EXPECT_EQ(panel.Item(IDC_SECURITY_128_CHANGES).Text(), L"Only Form Field Fill-in or Signing");
  Click(panel, IDC_SECURITY_128_COPY);
  EXPECT_TRUE(panel.Save());
  EXPECT_TRUE(settings_.GetBool(kKeyDocumentSecurity128AllowPrinting));
  EXPECT_TRUE(settings_.GetBool(kKeyDocumentSecurity128AllowAssembly));
  Choose(panel, IDC_SECURITY_128_PRINTING, L"Low Resolution");
  EXPECT_TRUE(panel.Save());
  EXPECT_TRUE(settings_.GetBool(kKeyDocumentSecurity128AllowPrinting));
  EXPECT_FALSE(settings_.GetBool(kKeyDocumentSecurity128AllowFinePrinting));
  EXPECT_TRUE(settings_.GetBool(kKeyDocumentSecurity128AllowFormFilling));
}

// Every combination of the permission controls grants the union of what each of them grants.
TEST_F(PanelTest, SecurityGrantsTheUnionOfItsPermissionControls) {
  CSecurityPanel panel(settings_);
  Open(panel);
  Click(panel, IDC_SECURITY_USE);
  const auto granted = [&] {
    EXPECT_TRUE(panel.Save());
    CDocumentOptions options;
    options.ReadSecurity(settings_);
    EngineSecurity engine;
    EXPECT_OK(options.security.Get(&engine));
    return engine.permissions;
  };
  const std::pair<int, uint32_t> boxes_40[] = {{IDC_SECURITY_40_PRINT, 0x4},
                                               {IDC_SECURITY_40_CHANGE, 0x8},
                                               {IDC_SECURITY_40_COPY, 0x10},
                                               {IDC_SECURITY_40_COMMENT, 0x20}};
  Choose(panel, IDC_SECURITY_LEVEL, L"40-bit RC4 (Acrobat 3.x, 4.x)");
  for (uint32_t chosen = 0; chosen < 16; ++chosen) {
    uint32_t expected = 0;
    for (size_t i = 0; i < std::size(boxes_40); ++i) {
      panel.Item(boxes_40[i].first).SetChecked(chosen >> i & 1);
      if (chosen >> i & 1) expected |= boxes_40[i].second;
    }
    EXPECT_EQ(granted(), expected) << chosen;
  }
  const std::pair<const wchar_t*, uint32_t> changes[] = {
      {L"None", 0},
      {L"Only Document Assembly", 0x400},
      {L"Only Form Field Fill-in or Signing", 0x100},
      {L"Comment Authoring, Form Field Fill-in or Signing", 0x120},
      {L"General Editing, Comment and Form Field Authoring", 0x128}};
  const std::pair<const wchar_t*, uint32_t> printing[] = {
      {L"Not Allowed", 0}, {L"Low Resolution", 0x4}, {L"Fully Allowed", 0x804}};
  Choose(panel, IDC_SECURITY_LEVEL, L"128-bit RC4 (Acrobat 5.x and above)");
  for (uint32_t boxes = 0; boxes < 4; ++boxes) {
    for (const auto& [change, change_bits] : changes) {
      for (const auto& [print, print_bits] : printing) {
        panel.Item(IDC_SECURITY_128_ACCESS).SetChecked(boxes & 1);
        panel.Item(IDC_SECURITY_128_COPY).SetChecked(boxes & 2);
        Choose(panel, IDC_SECURITY_128_CHANGES, change);
        Choose(panel, IDC_SECURITY_128_PRINTING, print);
        const uint32_t expected =
            (boxes & 1 ? 0x200 : 0) | (boxes & 2 ? 0x10 : 0) | change_bits | print_bits;
        EXPECT_EQ(granted(), expected) << boxes << " " << change << " " << print;
      }
    }
  }
}

TEST_F(PanelTest, PageGeneralTurnsThePaperAndConvertsWhatWasTyped) {
  CPageGeneralPanel panel(settings_);
  Open(panel);
  EXPECT_EQ(panel.Item(IDC_PAPER_SIZE).Text(), L"A4");
  Click(panel, IDC_PAPER_LANDSCAPE);
  Choose(panel, IDC_PAPER_SIZE, L"A3");
  Type(panel, IDC_PAPER_LEFT, L"25.4");
  Choose(panel, IDC_PAPER_UNITS, L"Inches");
  EXPECT_EQ(panel.Item(IDC_PAPER_LEFT).Text(), L"1.000");
  EXPECT_TRUE(panel.Save());
  EXPECT_NEAR(settings_.GetReal(kKeyDocumentPageCropBoxRight), 1190.5512, 0.001);
  EXPECT_DOUBLE_EQ(settings_.GetReal(kKeyDocumentPageMarginsTop), 28.346456692913385);

  Type(panel, IDC_PAPER_WIDTH, L"0");
  EXPECT_FALSE(panel.Save());
  EXPECT_EQ(panel.Item(IDC_PAPER_WIDTH).Text(), L"16.535");
}

TEST_F(PanelTest, OpenFileKeepsTheListInStepWithTheName) {
  const CTempFolder folder;
  CGuardedItemArray inputs;
  COpenFilePanel panel(settings_, inputs, FileContent::kText);
  Open(panel);
  Type(panel, IDC_OPEN_FILE_PATH, folder.Write("a.txt", AsBytes("text")));
  EXPECT_TRUE(panel.Save());
  EXPECT_EQ(inputs.size(), 1u);
  Type(panel, IDC_OPEN_FILE_PATH, folder.Path());
  EXPECT_TRUE(panel.Save());
  EXPECT_TRUE(inputs.empty());
}

TEST_F(PanelTest, ImageFileTypeStoresTheFormatAndItsOptions) {
  ImageExtractionSettings formats;
  Set_LoadImageFormats(&formats, settings_, false);
  const auto property = [&](uint32_t key) {
    int32_t value = -1;
    IQV_GetPageInt(formats.Format(false).get(), key, &value);
    return static_cast<uint32_t>(value);
  };
  CImageFileTypePanel panel(false);
  ASSERT_TRUE(panel.CreateModeless(host_));
  panel.Update(formats.Format(false).get());
  Choose(panel, IDC_FILE_TYPE_FORMAT, L"JPEG - Joint Photographic Experts Group");
  panel.Item(IDC_FILE_TYPE_AUTOMATIC).SetChecked(false);
  panel.Item(IDC_FILE_TYPE_OPTIONS).Children().back().SetText(L"400");
  panel.StoreOptions();
  EXPECT_EQ(property(kPropFormat), kFormatJpeg);
  EXPECT_EQ(property(kPropJpegQuality), 100u);
  EXPECT_NE(property(kPropImageType), 0u);

  panel.Item(IDC_FILE_TYPE_AUTOMATIC).SetChecked(true);
  panel.StoreOptions();
  EXPECT_EQ(property(kPropImageType), 0u);
}

// A text typed in a numeric field that is no number, read by the options file's rule, changes
// nothing whatever the field edits. A record's number has no room for the refusal, which waits for
// the run in the list of refused texts, named by its field; a setting refuses itself. The
// panel shown again shows the text that the run will name, until a number is typed.
TEST_F(PanelTest, ATextThatIsNoNumberWaitsForTheRunAndIsShownAgain) {
  struct Case {
    PanelFactory make;
    int id;
    std::wstring_view text;
    std::wstring_view field;  // empty for a field bound to its setting
    WStringView key;
  };
  const Case cases[] = {
      {Make<CImagesLayoutPanel>, IDC_GRID_COLUMNS, L"", L"Horizontal count",
       kKeyConversionImagesCountH},
      {Make<CImagesLayoutPanel>, IDC_GRID_SPACE_H, L"12 mm", L"Horizontal space",
       kKeyConversionImagesSpaceH},
      {Make<CFtpPanel>, IDC_UPLOAD_PORT, L"2121 ftp", L"", kKeySendFTPPort},
  };
  const CRefusedFieldTexts& refused = App_GetRefusedFieldTexts();
  for (const Case& c : cases) {
    SCOPED_TRACE(Str_ToUtf8(c.key));
    const CSettingsEntry& entry = settings_.GetEntry(c.key);
    const auto before = Snapshot();
    std::unique_ptr<COptionPanel> panel = c.make(settings_);
    Open(*panel);
    Type(*panel, c.id, c.text);
    panel->Save();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Set_HoldsTakenValue(entry), !c.field.empty());
    if (c.field.empty()) {
      EXPECT_TRUE(refused.All().empty());
    } else {
      ASSERT_EQ(refused.All().size(), 1u);
      EXPECT_EQ(refused.All()[0].field, c.field);
    }
    panel->Load();
    EXPECT_EQ(panel->Item(c.id).Text(), c.text);

    Type(*panel, c.id, L"4");
    panel->Save();
    EXPECT_TRUE(refused.All().empty());
    EXPECT_TRUE(Set_HoldsTakenValue(entry));
    panel->Load();
    EXPECT_EQ(panel->Item(c.id).Text().substr(0, 1), L"4");
    // A panel let go takes its refusals with it.
    Type(*panel, c.id, c.text);
    panel->Save();
    panel.reset();
    EXPECT_TRUE(refused.All().empty());
  }

  // The arrows step from the value kept, where they stepped from the number that the text began
  // with.
  CImagesLayoutPanel panel(settings_);
  Open(panel);
  const CWindowRef space = panel.Item(IDC_GRID_SPACE_H);
  const double shown = std::stod(space.Text());
  Type(panel, IDC_GRID_SPACE_H, L"12 mm");
  NMUPDOWN up = {{GetWindow(space, GW_HWNDNEXT), 0, UDN_DELTAPOS}, 0, 1};
  panel.Send(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&up));
  EXPECT_NEAR(std::stod(space.Text()), shown + 0.1, 1e-9);
}
