#include "base/byte_writer.h"
#include "base/text/unicode.h"
#include "imaging/core/iqv_page.h"
#include "pdf/writer/pdfw_rights.h"
#include "tests/support/test_util.h"
#include "tools-app/model/records/document_options.h"
#include "tools-app/model/records/hyperlink_rule.h"
#include "tools-app/model/records/image_extraction_settings.h"
#include "tools-app/model/records/numbering_settings.h"
#include "tools-app/model/records/signature_settings.h"
#include "tools-app/model/records/watermark_list.h"
#include "tools-app/model/text/code_page_names.h"
#include "tools-app/model/text/name_macros.h"
#include "tools-app/settings/app_errors.h"
#include "tools-app/settings/keys.h"
#include "tools-app/settings/settings_tree.h"

namespace {

class Records : public testing::Test {
 protected:
  Records() {
    for (const WChar* group : {L"Document", L"Extraction"}) settings_.Register(group);
  }

  CSettingsTree settings_;
};

// What the options file and the page range dialog refuse as no page is no page here either: a
// dialog that parsed "1.5" as 1 to 5 put a watermark on pages that nobody typed.
TEST(PageSelection, Grammar) {
  using Faults = std::vector<WString>;
  const std::tuple<WStringView, WStringView, Faults> cases[] = {
      {L"1,3,5-12", L"1, 3, 5-10", {}},
      {L"5-3", L"3-5", {}},
      {L"8-", L"8-10", {}},
      {L"2 -, 4", L"2-10, 4", {}},
      {L"1 2", L"1-2", {}},
      {L"1;1", L"1, 1", {}},
      {L"0-4", L"1-4", {}},
      {L"12", L"", {}},
      {L"2-2147483647", L"2-10", {}},
      {L"-3, 1.5", L"", {L"-3", L"1.5"}},
      {L"3a5; 1-2-3, 2", L"2", {L"3a5", L"1-2-3"}},
      {L"0", L"", {L"0"}},
      {L"2-2147483648", L"", {L"2-2147483648"}},
      {L"2-99999999999", L"", {L"2-99999999999"}},
  };
  for (const auto& [text, shown, faults] : cases) {
    SCOPED_TRACE(Str_ToUtf8(text));
    CPageSelection selection;
    Faults found;
    EXPECT_EQ(selection.Parse(text, 10, &found), !shown.empty());
    EXPECT_EQ(selection.Format(), shown);
    EXPECT_EQ(found, faults);
  }
  using Pages = std::vector<uint32_t>;
  EXPECT_EQ(CPageSelection(PageRangeKind::kOdd).ListPages(5), (Pages{0, 2, 4}));
  EXPECT_EQ(CPageSelection(PageRangeKind::kEven).ListPages(5), (Pages{1, 3}));
  EXPECT_EQ(CPageSelection(PageRangeKind::kLast).ListPages(5), Pages{4});
  EXPECT_EQ(CPageSelection(PageRangeKind::kLast).ListPages(0), Pages{});
}

// A file read again may hold fewer pages than the ranges chosen on it.
TEST(PageSelection, SpansPastTheEnd) {
  CPageSelection selection;
  ASSERT_TRUE(selection.Parse(L"1, 4-6, 2-3, 8", 10));
  using Spans = std::vector<PageSpan>;
  EXPECT_EQ(selection.SpansPastEnd(10), Spans{});
  EXPECT_EQ(selection.SpansPastEnd(5), (Spans{{5, 5}, {7, 7}}));
  EXPECT_EQ(selection.SpansPastEnd(2), (Spans{{3, 5}, {2, 2}, {7, 7}}));
  EXPECT_EQ(CPageSelection(PageRangeKind::kLast).SpansPastEnd(0), Spans{});
}

// Each part typed that selects no page of the file is named; a range that runs past the end is
// taken up to it, as an open end is.
TEST(PageSelection, NamesEachTypedPartThatSelectsNoPage) {
  using Lines = std::vector<WString>;
  const struct {
    WStringView typed;
    uint32_t pages;
    Lines named;
  } cases[] = {
      {L"1, 3-2; 2-", 3, {}},
      {L"2-9, 0-1,", 3, {}},
      {L"1,x", 3, {L"'x' is no page and no range of pages."}},
      {L"a-b;0",
       3,
       {L"'a-b' is no page and no range of pages.", L"'0' is no page and no range of pages."}},
      {L"2,9", 3, {L"'9' lies past the end of the file, which has 3 pages."}},
      {L"1, 5-7", 1, {L"'5-7' lies past the end of the file, which has one page."}},
      {L"9", kUnknownPageCount, {}},
  };
  for (const auto& [typed, pages, named] : cases) {
    SCOPED_TRACE(Str_ToUtf8(typed));
    EXPECT_EQ(Tool_DescribeUnusableRangeParts(typed, pages), named);
  }
}

TEST(NameMacros, OutputNames) {
  const struct {
    WStringView name_template, file;
    int documents;
    WStringView result;
  } cases[] = {
      {L"<File Name>_<Auto Number>", L"report", 3, L"report_05"},
      {L"<file name>_<Auto Number>", L"", 100, L"Untitled_005"},
      {L"<Auto Number>", L"", 10000, L"Untitled000005"},
      {L"<<File Name>", L"a", 1, L"<a"},
      {L"<Page Number><>", L"a", 1, L"Untitled<Page Number><>"},
      {L"Report", L"a", 1, L"Report"},
      {L"", L"a", 1, L"Untitled"},
  };
  for (const auto& c : cases) {
    CNameMacros macros(kMacrosForFileNames);
    macros.SetDefaultName(L"Untitled");
    macros.SetSeparator(L" _");
    macros.SetFileName(c.file);
    macros.SetAutoNumber(4);
    macros.SetDocumentCount(c.documents);
    EXPECT_EQ(macros.Expand(c.name_template), c.result);
  }
  CNameMacros macros(kMacrosForWatermarks);
  EXPECT_EQ(macros.Expand(L"<Date> <Time>"),
            macros.Expand(L"<Day>-<Month>-<Year> <Hour>-<Minute>-<Second>"));
}

TEST(NameMacros, FindsWhatNamesNoAdmittedMacro) {
  using Found = std::vector<WString>;
  const std::pair<WStringView, Found> kCases[] = {
      {L"out\\<Year>\\<file name>_<Auto Number>.pdf", {}},
      {L"<Nonsense>.pdf", {L"<Nonsense>"}},
      {L"<<File Name><Page Number><>", {L"<Page Number>", L"<>"}},
      {L"a<Date", {L"<Date"}},
  };
  for (const auto& [name_template, found] : kCases)
    EXPECT_EQ(Tool_FindUnknownMacros(name_template, kMacrosForFileNames), found)
        << Str_ToUtf8(name_template);
}

TEST(CodePages, MissingCharacterStaysInTheCodePage) {
  const CCodePageNames names(1251);
  EXPECT_EQ(names.Convert(L"\u0416\u4E2D"), FromHex("C6 3F"));
  EXPECT_FALSE(names.Enumerate().empty());
}

// Each option grants its rights whatever the others grant: the file gets their union.
TEST(Security, GrantsTheUnionOfTheOptionsAndReadsAFileAsAllOptionsItHolds) {
  const struct {
    int32_t length;
    uint32_t options;
    uint32_t permissions;
  } cases[] = {
      {128, kSecurity128Printing | kSecurity128FinePrinting, 0x804},
      {128, kSecurity128Changing | kSecurity128Annotations | kSecurity128FormFilling, 0x128},
      {128, kSecurity128Assembly | kSecurity128FormFilling, 0x500},
      {128, kSecurity128Assembly | kSecurity128Changing | kSecurity128Printing, 0x52C},
      // General editing and comments grant form filling, as the Save as PDF page's levels do.
      {128, kSecurity128Changing, 0x128},
      {128, kSecurity128Annotations, 0x120},
      {128, kSecurity128Accessibility | kSecurity128Copying, 0x210},
      // The options of the other key length grant nothing.
      {128, kSecurity40Printing | kSecurity40Changing | kSecurityUserPassword, 0},
      {40, kSecurity40Changing | kSecurity40Printing, 0xC},
      {40, kSecurity40Copying | kSecurity40Annotations | kSecurity128Assembly, 0x30},
  };
  for (const auto& [length, options, permissions] : cases) {
    CSecuritySettings security;
    security.Set(true, L"u", L"o", length, 0);
    security.options = options;
    EngineSecurity engine;
    ASSERT_OK(security.Get(&engine));
    EXPECT_EQ(engine.permissions, permissions) << std::hex << options;
    // What a file grants reads back as the same grant.
    CSecuritySettings read;
    read.Set(true, L"u", L"o", length, permissions | 0xFFFFF0C0);
    ASSERT_OK(read.Get(&engine));
    EXPECT_EQ(engine.permissions, permissions) << std::hex << options;
  }
  for (const auto& [length, all] : {std::pair(128, 0xF3Cu), std::pair(40, 0x3Cu)}) {
    CSecuritySettings security;
    security.Set(true, L"u", L"o", length, 0xFFFFFFFC);
    EngineSecurity engine;
    ASSERT_OK(security.Get(&engine));
    EXPECT_EQ(engine.permissions, all);
  }
}

// Revisions 2 to 4 take passwords in PDFDocEncoding, not in the ANSI code page.
TEST(Security, WritesPasswordsInThePdfTextEncodingAndRefusesWhatItLacksByTheirKeys) {
  CSecuritySettings security;
  security.Set(true, L"\u20ACuro \u2013\u201C\u201D\u2018\u2019\u2026\u2122",
               L"\u00E9t\u00E9 \u0152\u0161", 128, 0);
  EngineSecurity engine;
  ASSERT_OK(security.Get(&engine));
  EXPECT_EQ(engine.user_password, "\xA0uro \x85\x8D\x8E\x8F\x90\x83\x92");
  EXPECT_EQ(engine.owner_password, "\xE9t\xE9 \x96\x9D");
  const struct {
    WString user, owner;
    ErrCode refusal;
  } refused[] = {
      {L"\u043F\u0430\u0440\u043E\u043B\u044C", L"own", kErrAppUserPasswordCharacter},
      {L"user", L"\u4E2D", kErrAppOwnerPasswordCharacter},
      {L"\U0001F600", L"", kErrAppUserPasswordCharacter},
      // "Müller" in UTF-8, read one byte a character.
      {L"user", L"M\u00C3\u00BCller", kErrAppOwnerPasswordMisread},
      {L"M\u00C3\u00BCller", L"own", kErrAppUserPasswordMisread},
      // The handler reads 32 bytes: these two would both be their first 32.
      {L"Northwind-Quarterly-Report-2026-reader", L"own", kErrAppUserPasswordTooLong},
      {L"user", L"Northwind-Quarterly-Report-2026-editor", kErrAppOwnerPasswordTooLong},
      {L"\u20AC12345678901234567890123456789012", L"", kErrAppUserPasswordTooLong},
      // The open password would open the file as its owner.
      {L"same", L"same", kErrAppPasswordsAlike},
  };
  for (const auto& [user, owner, refusal] : refused) {
    security.user_password = user;
    security.owner_password = owner;
    EXPECT_CODE(security.Get(&engine), refusal);
  }
  EXPECT_EQ(Tool_RefusedPasswordKey(kErrAppUserPasswordCharacter),
            kKeyDocumentSecurityUserPassword);
  EXPECT_EQ(Tool_RefusedPasswordKey(kErrAppOwnerPasswordCharacter),
            kKeyDocumentSecurityOwnerPassword);
  EXPECT_EQ(Tool_RefusedPasswordKey(kErrAppOwnerPasswordMisread),
            kKeyDocumentSecurityOwnerPassword);
  EXPECT_EQ(Tool_RefusedPasswordKey(kErrAppUserPasswordTooLong), kKeyDocumentSecurityUserPassword);
  EXPECT_EQ(Tool_RefusedPasswordKey(kErrAppOwnerPasswordTooLong),
            kKeyDocumentSecurityOwnerPassword);
  EXPECT_EQ(Tool_RefusedPasswordKey(kErrAppPasswordsAlike), kKeyDocumentSecurityUserPassword);
  EXPECT_TRUE(Tool_RefusedPasswordKey(kOk).empty());
  // Latin letters alone, or a lead byte that nothing follows, are no UTF-8.
  for (const WStringView password : {L"M\u00FCller", L"\u00C3 \u00BC", L"\u00E9t\u00E9",
                                     L"\u20AC1234567890123456789012345678901"}) {
    security.user_password = password;
    security.owner_password = L"own";
    EXPECT_OK(security.Get(&engine));
  }
}

TEST(Security, AMissingOwnerPasswordIsMadeAnewAndKeptNowhere) {
  CSecuritySettings security;
  security.Set(true, L"user", L"", 128, 0);
  EngineSecurity first, second;
  ASSERT_OK(security.Get(&first));
  ASSERT_OK(security.Get(&second));
  EXPECT_EQ(first.user_password, "user");
  EXPECT_EQ(first.owner_password.size(), 32u);
  EXPECT_NE(first.owner_password, second.owner_password);
  EXPECT_EQ(security.owner_password, L"");
  security.owner_password = L"own";
  ASSERT_OK(security.Get(&first));
  EXPECT_EQ(first.owner_password, "own");
}

// The options and the Save as PDF page go by one table of levels: what the options grant the page
// shows as the level of the same name, what the page applies reads back as that option, and the
// bits that other writers give a level read as it too.
TEST(Security, OptionsAndTheSavePageShareOneTableOfRights) {
  const std::pair<uint32_t, PdfwChanges> changes[] = {
      {0, PdfwChanges::kNone},
      {kSecurity128Assembly, PdfwChanges::kAssemble},
      {kSecurity128FormFilling, PdfwChanges::kFillForms},
      {kSecurity128Annotations, PdfwChanges::kComment},
      {kSecurity128Changing, PdfwChanges::kAllButExtraction}};
  const std::pair<uint32_t, PdfwPrinting> printing[] = {
      {0, PdfwPrinting::kNone},
      {kSecurity128Printing, PdfwPrinting::kLowResolution},
      {kSecurity128FinePrinting, PdfwPrinting::kFull}};
  for (const auto& [change_option, change_level] : changes) {
    for (const auto& [print_option, print_level] : printing) {
      const uint32_t bits =
          Tool_SecurityPermissions(kStrongKeyLength, change_option | print_option);
      EXPECT_EQ(PDFW_ChangesOf(bits), change_level) << std::hex << bits;
      EXPECT_EQ(PDFW_PrintingOf(bits), print_level) << std::hex << bits;
      CSecuritySettings read;
      read.Set(true, L"u", L"o", kStrongKeyLength,
               PDFW_ChangesPermissions(change_level) | PDFW_PrintingPermissions(print_level));
      EXPECT_EQ(read.options & (change_option | print_option), change_option | print_option);
      EXPECT_EQ(Tool_SecurityPermissions(kStrongKeyLength, read.options), bits);
    }
  }
  // Annotating lets forms be filled in, whether or not the form bit says so.
  EXPECT_EQ(PDFW_ChangesOf(0x28), PdfwChanges::kAllButExtraction);
  EXPECT_EQ(PDFW_ChangesOf(0x20), PdfwChanges::kComment);
  EXPECT_EQ(PDFW_ChangesOf(0x528), PdfwChanges::kAllButExtraction);
  EXPECT_EQ(PDFW_ChangesOf(0x408), PdfwChanges::kAssemble);
}

// A key written as No that grants nothing less, since a key set to Yes grants its rights, is
// named with that key; one that is not written, or whose rights no other key grants, is not.
TEST_F(Records, ARightThatAnotherKeyGrantsIsNamed) {
  settings_.SetInt(kKeyDocumentSecurityEnable, 1);
  settings_.SetInt(kKeyDocumentSecurity128AllowChanging, 1);
  settings_.SetInt(kKeyDocumentSecurity128AllowAnnotationsChanging, 0);
  settings_.SetInt(kKeyDocumentSecurity128AllowFormFilling, 0);
  settings_.SetInt(kKeyDocumentSecurity128AllowAssembly, 0);
  settings_.SetInt(kKeyDocumentSecurity128AllowFinePrinting, 1);
  settings_.SetInt(kKeyDocumentSecurity128AllowPrinting, 0);
  CDocumentOptions options;
  options.ReadSecurity(settings_);
  using Pairs = std::vector<std::pair<WStringView, WStringView>>;
  EXPECT_EQ(Tool_OverriddenRights(settings_, options.security),
            (Pairs{{kKeyDocumentSecurity128AllowPrinting, kKeyDocumentSecurity128AllowFinePrinting},
                   {kKeyDocumentSecurity128AllowFormFilling, kKeyDocumentSecurity128AllowChanging},
                   {kKeyDocumentSecurity128AllowAnnotationsChanging,
                    kKeyDocumentSecurity128AllowChanging}}));
}

TEST_F(Records, PageModeAfterFullScreenSurvives) {
  settings_.SetInt(kKeyDocumentGeneralPageMode, 512);
  CDocumentOptions options;
  options.ReadAll(settings_);
  EXPECT_EQ(options.general.page_mode, PdfwPageMode::kFullScreen);
  options.WriteAll(settings_);
  EXPECT_EQ(settings_.GetInt(kKeyDocumentGeneralPageMode), 512);
}

TEST_F(Records, ModeChoosesTheTree) {
  CNumberingSettings numbering;
  numbering.Load(settings_, true);
  EXPECT_EQ(numbering.text, L"<PAGE>");
  numbering.start_at = 7;
  numbering.Save(settings_);
  EXPECT_EQ(App_GetSettings().GetInt(kKeyApplicationGlobalsPagesNumberingStartAt), 7);
  EXPECT_EQ(settings_.GetInt(kKeyDocumentPagesNumberingStartAt), 1);

  CSignatureSettings signature;
  signature.Load(settings_, true);
  EXPECT_EQ(signature.width, 144);
  signature.mode = SettingsScope::kPrivate;
  signature.reason = L"mine";
  signature.Save(settings_);
  EXPECT_EQ(settings_.GetText(kKeyDocumentSecurityDigitalSignReason), L"mine");
}

TEST_F(Records, WatermarkListSurvivesStorageAndDamage) {
  CWatermarkList list;
  list.mode = WatermarkMode::kPrivate;
  list.AddNew<CWatermarkItem>();
  auto* item = list.AddNew<CWatermarkItem>();
  item->LoadKeys(settings_);
  item->name = L"x#1";
  item->page_part.keep_aspect = false;
  item->pages.Parse(L"1-2,5-900");
  list.Save(settings_);
  EXPECT_EQ(list.NewName(L"Watermark"), L"Watermark #2");

  CWatermarkList loaded;
  loaded.Load(settings_);
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_TRUE(*loaded.All<CWatermarkItem>()[1] == *item);
  WatermarkRecord record;
  ASSERT_TRUE(item->ToEngine(6, &record));
  EXPECT_EQ(record.ranges.back().last, 5u);
  EXPECT_FALSE(list.All<CWatermarkItem>()[0]->ToEngine(6, &record));

  constexpr size_t kSecond = 224 + 5 * 2;
  const Bytes sound = ToBytes(settings_.GetBinary(kKeyDocumentWatermarks));
  const struct {
    size_t field;
    uint64_t value;
    size_t items;
  } damages[] = {{0, 100, 0},
                 {kSecond + 4, kSecond, 2},
                 {kSecond + 8, 1 << 30, 1},
                 {kSecond + 72, ~0u, 1},
                 {kSecond + 176, sound.size() - 1, 1}};
  for (const auto& damage : damages) {
    Bytes value = sound;
    CByteWriter(&value, ByteOrder::kLittle).Patch(damage.field, damage.value, 4);
    settings_.SetBinary(kKeyDocumentWatermarks, value);
    loaded.Load(settings_);
    EXPECT_EQ(loaded.size(), damage.items) << damage.field;
  }
}

TEST_F(Records, FormatOptionsNeedAnImageType) {
  ImageExtractionSettings record;
  Ui_LoadImageGrouping(&record, settings_);
  CImagePage* format = record.Format(false).get();
  IQV_SetPageString(format, kPropComment, L"ab");
  Set_SaveImageFormats(&record, settings_, false);
  EXPECT_EQ(settings_.GetBinary(kKeyExtractionImagesFormat).size(), 48u);

  IQV_SetPageString(format, kPropComment, L"ab");
  IQV_SetPageInt(format, kPropImageType, 3);
  Set_SaveImageFormats(&record, settings_, false);
  const Bytes stored = ToBytes(settings_.GetBinary(kKeyExtractionImagesFormat));
  EXPECT_EQ(stored.size(), 48u + 26);
  EXPECT_TRUE(Ui_ImageFormatsEqual(record, settings_, false));
  settings_.SetBinary(kKeyExtractionImagesFormat, ByteSpan(stored).first(48 + 20));
  EXPECT_FALSE(Ui_ImageFormatsEqual(record, settings_, false));
}

TEST_F(Records, HyperlinkRulesSurviveStorage) {
  const std::vector<HyperlinkRule> rules = {{.text = L"a", .hyperlink = L"b"},
                                            {.style = 2, .text = L"c"}};
  Tool_StoreHyperlinkRules(settings_, rules, true);
  std::vector<HyperlinkRule> loaded;
  EXPECT_TRUE(Tool_LoadHyperlinkRules(settings_, &loaded));
  EXPECT_EQ(loaded, rules);
}

TEST(Graphics, DownSamplingNeverLosesASide) {
  const GraphicsSettings graphics{.color = {.scale = true, .scale_dpi = 300}};
  for (const auto& [height, expected] : {std::pair(1200, 300), std::pair(1, 1)}) {
    ImagePagePtr page;
    ASSERT_OK(IQV_CreatePage(2400, height, PagePixelType::kGray8, 0, &page));
    int32_t scaled = 0;
    IQV_GetPageSize(graphics.PrepareImage(page.get(), 144, 144), nullptr, &scaled);
    EXPECT_EQ(scaled, expected);
  }
}

// Smooth methods give shades, which the linear one, keeping the two colours, does not.
TEST(Graphics, ScalesBlackAndWhitePicturesByTheirOwnMethod) {
  for (const auto& [method, shaded] : {std::pair(ImgResample::kLinear, false),
                                       {ImgResample::kBilinear, true},
                                       {ImgResample::kBicubic, true}}) {
    const GraphicsSettings graphics{
        .monochrome = {.scale = true, .scale_dpi = 72, .scale_method = method}};
    ImagePagePtr page;
    ASSERT_OK(IQV_CreatePage(400, 400, PagePixelType::kIndexed1, 0, &page));
    PagePixelType type{};
    ASSERT_OK(IQV_GetPixelType(graphics.PrepareImage(page.get(), 100, 100), &type));
    EXPECT_EQ(type != PagePixelType::kIndexed1, shaded) << static_cast<int>(method);
  }
}

}  // namespace
