#include "tools-app/settings/schema.h"

#include <array>
#include <cmath>

#include "tools-app/settings/keys.h"
#include "tools-app/settings/page_formats.h"

namespace {

constexpr SettingsValueName kUnitNames[] = {{W("Inches"), 0},      {W("inch"), 0},
                                            {W("Millimeters"), 1}, {W("mm"), 1},
                                            {W("Points"), 2},      {W("pt"), 2}};
constexpr SettingsValueName kYesNoNames[] = {{W("Yes"), 1},   {W("True"), 1},   {W("No"), 0},
                                             {W("False"), 0}, {W("Use"), 1},    {W("Used"), 1},
                                             {W("Uses"), 1},  {W("Enable"), 1}, {W("Enabled"), 1},
                                             {W("None"), 0},  {W("Skip"), 0},   {W("Ignore"), 0}};
constexpr SettingsValueName kBoxAlignNames[] = {{W("Left"), 0},  {W("Top"), 0},    {W("Center"), 1},
                                                {W("Right"), 2}, {W("Bottom"), 2}, {W("Fit"), 3}};
constexpr SettingsValueName kTextAlignNames[] = {
    {W("Left"), 0}, {W("Center"), 1}, {W("Right"), 2}, {W("Justify"), 3}, {W("FullJustify"), 7}};
constexpr SettingsValueName kFontWeightNames[] = {
    {W("DontCare"), 0},    {W("Thin"), 100},     {W("ExtraLight"), 200}, {W("UltraLight"), 200},
    {W("Light"), 300},     {W("Normal"), 400},   {W("Regular"), 400},    {W("Medium"), 500},
    {W("SemiBold"), 600},  {W("DemiBold"), 600}, {W("Bold"), 700},       {W("ExtraBold"), 800},
    {W("UltraBold"), 800}, {W("Heavy"), 900},    {W("Black"), 900}};
constexpr SettingsValueName kRenderingModeNames[] = {
    {W("Fill"), 0}, {W("Stroke"), 1}, {W("FillStroke"), 2}};
constexpr SettingsValueName kColorNames[] = {
    {W("White"), 0xFFFFFF}, {W("Black"), 0},       {W("Reg"), 0x0000FF}, {W("Red"), 0x0000FF},
    {W("Green"), 0x00FF00}, {W("Blue"), 0xFF0000}, {W("Gray"), 0xC0C0C0}};
constexpr SettingsValueName kScaleMethodNames[] = {
    {W("Linear"), 0}, {W("Bilinear"), 1}, {W("Bicubic"), 2}};
constexpr SettingsValueName kConvertMethodNames[] = {
    {W("Grayscale"), 0}, {W("Monochrome"), 1}, {W("Black&White"), 2}};
constexpr SettingsValueName kScopeNames[] = {{W("Global"), 0}, {W("Private"), 1}};
constexpr SettingsValueName kNumberingPositionNames[] = {{W("Top"), 0}, {W("Bottom"), 1}};
constexpr SettingsValueName kNumberingAlignNames[] = {
    {W("Left"), 0}, {W("Center"), 1}, {W("Right"), 2}};
constexpr SettingsValueName kPageRangeKindNames[] = {
    {W("None"), 0}, {W("All"), 1},  {W("First"), 2},  {W("Last"), 3},
    {W("Odd"), 4},  {W("Even"), 5}, {W("Exactly"), 6}};
constexpr SettingsValueName kEraserPlaceNames[] = {{W("Auto"), 0}, {W("Exactly"), 1}};
constexpr SettingsValueName kSignatureTypeNames[] = {{W("System"), 0}, {W("Personal"), 1}};
constexpr SettingsValueName kSignatureGraphicNames[] = {
    {W("None"), 0}, {W("Name"), 1}, {W("Image"), 2}};
constexpr SettingsValueName kConversionImagesModeNames[] = {
    {W("AllToOne"), 0}, {W("OneToOne"), 1}, {W("OneFileToOne"), 2}};
constexpr SettingsValueName kConversionPagesModeNames[] = {{W("AllToOne"), 0},
                                                           {W("OneToOne"), 1},
                                                           {W("OneRangeToOne"), 3},
                                                           {W("AllToOneReversed"), 2},
                                                           {W("Custom"), 4}};
constexpr SettingsValueName kExtractionImagesModeNames[] = {{W("OneToOne"), 0},
                                                            {W("OnePageToOne"), 1},
                                                            {W("OneDocumentToOne"), 2},
                                                            {W("AllToOne"), 3},
                                                            {W("Custom"), 4}};
constexpr SettingsValueName kExtractionTextModeNames[] = {
    {W("OneToOne"), 0}, {W("OnePageToOne"), 1}, {W("AllToOne"), 2}};
constexpr SettingsValueName kExtractionTextTypeNames[] = {
    {W("RTF"), 0}, {W("DOC"), 1}, {W("Plain"), 2}};
constexpr SettingsValueName kTextPlainCodePageNames[] = {
    {W("Unicode"), -2}, {W("Windows"), 0}, {W("DOS"), -1}};
constexpr SettingsValueName kExtractionTextWordSpaceModeNames[] = {
    {W("None"), 0}, {W("Proportional"), 1}, {W("Single"), 2}};
constexpr SettingsValueName kRTFGraphicsFormatNames[] = {
    {W("Auto"), 0}, {W("JPEG"), 1}, {W("PNG"), 2}};
constexpr SettingsValueName kSendModeNames[] = {{W("LaunchDefault"), 0},
                                                {W("ThroughDefault"), 1},
                                                {W("DirectSMTP"), 2},
                                                {W("FTP"), 3},
                                                {W("HTTP"), 4}};
constexpr SettingsValueName kGeneralVersionNames[] = {
    {W("0x13"), 19}, {W("13h"), 19},  {W("1.3"), 19},  {W("0x14"), 20},
    {W("14h"), 20},  {W("1.4"), 20},  {W("0x15"), 21}, {W("15h"), 21},
    {W("1.5"), 21},  {W("0x16"), 22}, {W("16h"), 22},  {W("1.6"), 22}};
constexpr SettingsValueName kGeneralPageLayoutNames[] = {
    {W("SinglePage"), 0}, {W("OneColumn"), 1}, {W("TwoColumnsLeft"), 2}, {W("TwoColumnsRight"), 3}};
constexpr SettingsValueName kGeneralPageModeNames[] = {{W("ShowNone"), 0},
                                                       {W("ShowBookmarks"), 1},
                                                       {W("ShowThumbnails"), 2},
                                                       {W("FS_ShowNone"), 3},
                                                       {W("FS_ShowBookmarks"), 256},
                                                       {W("FS_ShowThumbnails"), 512},
                                                       {W("FS_ShowOptionalContent"), 768}};
// The key lengths of the protection, in bits: a file must not say one that is not written.
constexpr SettingsValueName kEncryptionLevelNames[] = {{W("40"), 40}, {W("128"), 128}};
constexpr SettingsValueName kCompressionColorTypeNames[] = {
    {W("No"), 0},       {W("Auto"), 65535}, {W("JPEG"), 1},        {W("ZIP"), 2},
    {W("JPEG/ZIP"), 3}, {W("JPEG2000"), 4}, {W("JPEG2000/ZIP"), 6}};
constexpr SettingsValueName kCompressionIndexedTypeNames[] = {
    {W("No"), 0}, {W("Auto"), 65535}, {W("RunLength"), 8}, {W("ZIP"), 2}, {W("LZW"), 16}};
constexpr SettingsValueName kCompressionMonochromeTypeNames[] = {
    {W("No"), 0},        {W("Auto"), 65535}, {W("CCITTGroup3"), 32}, {W("CCITTGroup4"), 64},
    {W("RunLength"), 8}, {W("ZIP"), 2},      {W("JBIG2"), 128}};
constexpr SettingsValueName kCompressionMonochromeJbig2MethodNames[] = {
    {W("Standard"), 0}, {W("CropBorders"), 1}, {W("Symbols"), 2}};
constexpr SettingsValueName kPageOrientationNames[] = {
    {W("Portrait"), 0}, {W("P"), 0}, {W("Landscape"), 1}, {W("L"), 1}};
constexpr SettingsValueName kTextNewLineModeNames[] = {
    {W("Each"), 0}, {W("Double"), 1}, {W("DoubleAndSpace"), 2}, {W("DoubleAndSingleSpace"), 3}};
constexpr SettingsValueName kWatermarkTypeNames[] = {
    {W("Text"), 0}, {W("Image"), 1}, {W("Page"), 2}};
constexpr SettingsValueName kWatermarkOrderNames[] = {{W("Background"), 0}, {W("Foreground"), 1}};

constexpr auto kPageFormatNames = [] {
  std::array<SettingsValueName, std::size(kPageFormats)> names;
  for (size_t i = 0; i < names.size(); ++i)
    names[i] = {kPageFormats[i].name, static_cast<int32_t>(i)};
  return names;
}();

constexpr SettingsSchemaEntry Integer(WStringView key, int32_t value,
                                      std::span<const SettingsValueName> names = {}) {
  return {.key = key, .kind = SettingKind::kInteger, .integer = value, .value_names = names};
}

constexpr SettingsSchemaEntry Real(WStringView key, double value, uint32_t flags = 0) {
  return {.key = key, .kind = SettingKind::kReal, .real = value, .flags = flags};
}

constexpr SettingsSchemaEntry Length(WStringView key, double points) {
  return Real(key, points, kSettingLength);
}

constexpr SettingsSchemaEntry Text(WStringView key, WStringView value = {}, uint32_t flags = 0) {
  return {.key = key, .kind = SettingKind::kText, .text = value, .flags = flags};
}

constexpr SettingsSchemaEntry Binary(WStringView key) {
  return {.key = key, .kind = SettingKind::kBinary};
}

// The writer refuses a text size of 0 or below and a negative line width, draws a horizontal
// scale of 0 or below as 100 percent, and can write neither a size too small to be told from 0
// nor one past the numbers that a page holds.
constexpr SettingsSchemaEntry Positive(SettingsSchemaEntry row) {
  row.range = {.use = RangeUse::kRefused, .lowest = kSmallestWritten, .highest = kHighestWritten};
  return row;
}

// A number that the page holds as it is given (an edge, a margin, an offset, a space, a turn) is
// kept within kLowestWritten and kHighestWritten, what the writer can write: past them, what it
// places would be drawn elsewhere than asked.
constexpr SettingsSchemaEntry Within(SettingsSchemaEntry row, double lowest, double highest) {
  row.range = {.use = RangeUse::kRefused, .lowest = lowest, .highest = highest};
  return row;
}

constexpr SettingsSchemaEntry Clamped(SettingsSchemaEntry row, double lowest, double highest) {
  row.range = {.use = RangeUse::kClamped, .lowest = lowest, .highest = highest};
  return row;
}

constexpr SettingsSchemaEntry CodePage(SettingsSchemaEntry row) {
  row.flags |= kSettingCodePage;
  return row;
}

// The rows of a group stand together, in the order in which an options file gives their values.
constexpr SettingsSchemaEntry kSchema[] = {
    Integer(kKeyLastSelectedWizard, 0),
    Integer(kKeyGeneralVersion, 1),
    Integer(kKeyGeneralUnits, 1, kUnitNames),
    Text(kKeyGeneralSourceFolderName, {}, kSettingDocumentsFolder),
    Text(kKeyGeneralSourceFileName),
    Text(kKeyGeneralDestinationFolderName, {}, kSettingDocumentsFolder),
    Within(Integer(kKeyGeneralDestinationUseSourceFolder, 0), 0, 1),
    Text(kKeyGeneralDestinationFileName),
    Integer(kKeyGeneralViewAutomatic, 1, kYesNoNames),
    Text(kKeyGeneralViewAppName),
    Text(kKeyGeneralBookmarksTemplate),
    Integer(kKeyGeneralInputListStyle, 0),
    Integer(kKeyGeneralInputListSort, 0),
    Integer(kKeyConversionImagesMode, 0, kConversionImagesModeNames),
    Within(Integer(kKeyConversionImagesCountV, 1), 1, HUGE_VAL),
    Within(Integer(kKeyConversionImagesCountH, 1), 1, HUGE_VAL),
    Within(Length(kKeyConversionImagesSpaceV, Set_FromMillimeters(2)), kLowestWritten,
           kHighestWritten),
    Within(Length(kKeyConversionImagesSpaceH, Set_FromMillimeters(2)), kLowestWritten,
           kHighestWritten),
    Integer(kKeyConversionImagesAlignV, 1, kBoxAlignNames),
    Integer(kKeyConversionImagesAlignH, 1, kBoxAlignNames),
    Integer(kKeyConversionImagesUseLayoutForFileMode, 0, kYesNoNames),
    Integer(kKeyConversionPagesMode, 0, kConversionPagesModeNames),
    Integer(kKeyConversionPagesIncludeBookmarks, 1, kYesNoNames),
    Integer(kKeyConversionTextMode, 0, kConversionImagesModeNames),
    Within(Integer(kKeyConversionTextColumnsCount, 1), 1, HUGE_VAL),
    Within(Length(kKeyConversionTextColumnsSpace, Set_FromMillimeters(3)), kLowestWritten,
           kHighestWritten),
    Integer(kKeyConversionTextColumnsLine, 0, kYesNoNames),
    Within(Integer(kKeyConversionTextTagEnable, 0), 0, 1),
    Within(Integer(kKeyConversionTextTagType, 0), 0, 1),
    Integer(kKeyConversionTextTagAlign, 2, kTextAlignNames),
    Within(Length(kKeyConversionTextTagIndent, 0.0), kLowestWritten, kHighestWritten),
    Within(Real(kKeyConversionTextTagSpace, -150.0), kLowestWritten, kHighestWritten),
    Within(Real(kKeyConversionTextTagTextCharSpace, 0.0), kLowestWritten, kHighestWritten),
    Within(Real(kKeyConversionTextTagTextWordSpace, 0.0), kLowestWritten, kHighestWritten),
    Within(Integer(kKeyConversionTextTagTextRenderingMode, 0, kRenderingModeNames), 0, 7),
    Within(Real(kKeyConversionTextTagTextLineWidth, 0.1), 0, HUGE_VAL),
    Within(Integer(kKeyConversionTextTagTextColor, 0x800000, kColorNames), 0, kHighestColor),
    Positive(Real(kKeyConversionTextTagTextSize, 8.0)),
    Positive(Real(kKeyConversionTextTagTextScale, 100.0)),
    Text(kKeyConversionTextTagText),
    Text(kKeyConversionTextTagFontName, W("Arial"), kSettingNotEmpty),
    Within(Integer(kKeyConversionTextTagFontWeight, 0, kFontWeightNames), 0, kHeaviestFontWeight),
    Integer(kKeyConversionTextTagFontItalic, 0, kYesNoNames),
    Within(Integer(kKeyConversionTextTagLineColor, 0x800000, kColorNames), 0, kHighestColor),
    Within(Real(kKeyConversionTextTagLineWidth, 1.0), 0, HUGE_VAL),
    Integer(kKeyExtractionImagesMode, 0, kExtractionImagesModeNames),
    Integer(kKeyExtractionImagesReverse, 0, kYesNoNames),
    Integer(kKeyExtractionImagesAsOnPages, 0, kYesNoNames),
    Binary(kKeyExtractionImagesFormat),
    Binary(kKeyExtractionImagesMultiPagedFormat),
    Integer(kKeyExtractionTextMode, 0, kExtractionTextModeNames),
    Integer(kKeyExtractionTextType, 0, kExtractionTextTypeNames),
    CodePage(Integer(kKeyExtractionTextPlainCodePage, -2, kTextPlainCodePageNames)),
    Integer(kKeyExtractionTextWordSpaceMode, 0, kExtractionTextWordSpaceModeNames),
    Integer(kKeyExtractionTextRTFGraphicsInclude, 1, kYesNoNames),
    Integer(kKeyExtractionTextRTFGraphicsFormat, 0, kRTFGraphicsFormatNames),
    Integer(kKeyExtractionTextRTFGraphicsColorScale, 0, kYesNoNames),
    Clamped(Integer(kKeyExtractionTextRTFGraphicsColorScaleDPI, 150), kLowestScaleDpi,
            kHighestScaleDpi),
    Integer(kKeyExtractionTextRTFGraphicsColorScaleMethod, 2, kScaleMethodNames),
    Integer(kKeyExtractionTextRTFGraphicsColorConvert, 0, kYesNoNames),
    Integer(kKeyExtractionTextRTFGraphicsColorConvertMethod, 0, kConvertMethodNames),
    Integer(kKeyExtractionTextRTFGraphicsColorDithering, 0, kYesNoNames),
    Integer(kKeyExtractionTextRTFGraphicsIndexedScale, 0, kYesNoNames),
    Clamped(Integer(kKeyExtractionTextRTFGraphicsIndexedScaleDPI, 150), kLowestScaleDpi,
            kHighestScaleDpi),
    Integer(kKeyExtractionTextRTFGraphicsIndexedScaleMethod, 2, kScaleMethodNames),
    Integer(kKeyExtractionTextRTFGraphicsIndexedConvert, 0, kYesNoNames),
    Integer(kKeyExtractionTextRTFGraphicsIndexedConvertMethod, 0, kConvertMethodNames),
    Integer(kKeyExtractionTextRTFGraphicsIndexedDithering, 0, kYesNoNames),
    Integer(kKeyExtractionTextRTFGraphicsMonochromeScale, 0, kYesNoNames),
    Clamped(Integer(kKeyExtractionTextRTFGraphicsMonochromeScaleDPI, 150), kLowestScaleDpi,
            kHighestScaleDpi),
    Integer(kKeyExtractionTextRTFGraphicsMonochromeScaleMethod, 0, kScaleMethodNames),
    Integer(kKeySendMode, 0, kSendModeNames),
    Within(Integer(kKeySendTimeout, 60), 1, 3600),
    Text(kKeySendMailFrom),
    Text(kKeySendMailTo),
    Text(kKeySendMailCC),
    Text(kKeySendMailSubject),
    Text(kKeySendMailContent),
    Text(kKeySendSMTPServer, {}, kSettingAddress),
    Within(Integer(kKeySendSMTPPort, 25), 0, UINT16_MAX),
    Text(kKeySendSMTPUserName),
    Text(kKeySendSMTPPassword, {}, kSettingSecret),
    Integer(kKeySendSMTPNeedAuth, 0, kYesNoNames),
    Integer(kKeySendSMTPNeedTLS, 0, kYesNoNames),
    Text(kKeySendFTPServer, {}, kSettingAddress),
    Within(Integer(kKeySendFTPPort, 21), 0, UINT16_MAX),
    Text(kKeySendFTPUserName),
    Text(kKeySendFTPPassword, {}, kSettingSecret),
    Integer(kKeySendFTPPassive, 0, kYesNoNames),
    Text(kKeySendHTTPServer, {}, kSettingAddress),
    Within(Integer(kKeySendHTTPPort, 80), 0, UINT16_MAX),
    Text(kKeySendHTTPUserName),
    Text(kKeySendHTTPPassword, {}, kSettingSecret),
    Text(kKeySendHTTPField),
    Text(kKeySendPROXYServer, {}, kSettingAddress),
    Within(Integer(kKeySendPROXYPort, 0), 0, UINT16_MAX),
    Text(kKeySendPROXYUserName),
    Text(kKeySendPROXYPassword, {}, kSettingSecret),
    Integer(kKeySendPROXYDirect, 0, kYesNoNames),
    Integer(kKeySendPROXYUseIE, 1, kYesNoNames),
    Integer(kKeyDocumentGeneralVersion, 20, kGeneralVersionNames),
    Integer(kKeyDocumentGeneralEarlierCompatible, 0, kYesNoNames),
    Integer(kKeyDocumentGeneralViewerHideToolbar, 0, kYesNoNames),
    Integer(kKeyDocumentGeneralViewerHideMenubar, 0, kYesNoNames),
    Integer(kKeyDocumentGeneralViewerHideWindowUI, 0, kYesNoNames),
    Integer(kKeyDocumentGeneralViewerShowDocumentTitle, 0, kYesNoNames),
    Integer(kKeyDocumentGeneralViewerFitWindow, 0, kYesNoNames),
    Integer(kKeyDocumentGeneralViewerCenterWindow, 0, kYesNoNames),
    Integer(kKeyDocumentGeneralViewerTextRightToLeft, 0, kYesNoNames),
    Integer(kKeyDocumentGeneralPageLayout, 0, kGeneralPageLayoutNames),
    Integer(kKeyDocumentGeneralPageMode, 0, kGeneralPageModeNames),
    Integer(kKeyDocumentCompressionGraphics, 1, kYesNoNames),
    Integer(kKeyDocumentCompressionText, 1, kYesNoNames),
    Integer(kKeyDocumentCompressionAscii, 0, kYesNoNames),
    Integer(kKeyDocumentCompressionColorType, 65535, kCompressionColorTypeNames),
    Within(Integer(kKeyDocumentCompressionColorJpegQuality, 75), 0, kBestJpegQuality),
    Integer(kKeyDocumentCompressionIndexedType, 65535, kCompressionIndexedTypeNames),
    Integer(kKeyDocumentCompressionMonochromeType, 65535, kCompressionMonochromeTypeNames),
    Integer(kKeyDocumentCompressionMonochromeJbig2Method, 0,
            kCompressionMonochromeJbig2MethodNames),
    Integer(kKeyDocumentOptimizationFull, 1, kYesNoNames),
    Integer(kKeyDocumentOptimizationFonts, 1, kYesNoNames),
    Integer(kKeyDocumentOptimizationStreams, 1, kYesNoNames),
    Integer(kKeyDocumentOptimizationNamedDestinations, 1, kYesNoNames),
    Integer(kKeyDocumentSecurityEnable, 0, kYesNoNames),
    Integer(kKeyDocumentSecurityEncryptionLevel, 128, kEncryptionLevelNames),
    Text(kKeyDocumentSecurityUserPassword, {}, kSettingSecret),
    Text(kKeyDocumentSecurityOwnerPassword, {}, kSettingSecret),
    Integer(kKeyDocumentSecurityEnableUserPassword, 0, kYesNoNames),
    Integer(kKeyDocumentSecurityEnableOwnerPassword, 0, kYesNoNames),
    Integer(kKeyDocumentSecurity40AllowChanging, 0, kYesNoNames),
    Integer(kKeyDocumentSecurity40AllowPrinting, 0, kYesNoNames),
    Integer(kKeyDocumentSecurity40AllowCopyExtract, 0, kYesNoNames),
    Integer(kKeyDocumentSecurity40AllowAnnotationsChanging, 0, kYesNoNames),
    Integer(kKeyDocumentSecurity128AllowAccessing, 0, kYesNoNames),
    Integer(kKeyDocumentSecurity128AllowChanging, 0, kYesNoNames),
    Integer(kKeyDocumentSecurity128AllowPrinting, 0, kYesNoNames),
    Integer(kKeyDocumentSecurity128AllowFinePrinting, 0, kYesNoNames),
    Integer(kKeyDocumentSecurity128AllowCopyExtract, 0, kYesNoNames),
    Integer(kKeyDocumentSecurity128AllowAssembly, 0, kYesNoNames),
    Integer(kKeyDocumentSecurity128AllowFormFilling, 0, kYesNoNames),
    Integer(kKeyDocumentSecurity128AllowAnnotationsChanging, 0, kYesNoNames),
    Integer(kKeyDocumentSecurityDigitalSignEnable, 0, kYesNoNames),
    Integer(kKeyDocumentSecurityDigitalSignMode, 0, kScopeNames),
    Integer(kKeyDocumentSecurityDigitalSignType, 0, kSignatureTypeNames),
    Binary(kKeyDocumentSecurityDigitalSignSystemCertHash),
    Text(kKeyDocumentSecurityDigitalSignPersonalFileName),
    Text(kKeyDocumentSecurityDigitalSignPersonalPassword, {}, kSettingSecret),
    Binary(kKeyDocumentSecurityDigitalSignPersonalCertHash),
    Integer(kKeyDocumentSecurityDigitalSignPageNumber, -1),
    Within(Real(kKeyDocumentSecurityDigitalSignLeft, 72.0), kLowestWritten, kHighestWritten),
    Within(Real(kKeyDocumentSecurityDigitalSignTop, 144.0), kLowestWritten, kHighestWritten),
    Within(Real(kKeyDocumentSecurityDigitalSignWidth, 144.0), 0, HUGE_VAL),
    Within(Real(kKeyDocumentSecurityDigitalSignHeight, 47.592), 0, HUGE_VAL),
    Integer(kKeyDocumentSecurityDigitalSignGraphicMode, 1, kSignatureGraphicNames),
    Text(kKeyDocumentSecurityDigitalSignGraphicFileName),
    Integer(kKeyDocumentSecurityDigitalSignShowName, 1, kYesNoNames),
    Integer(kKeyDocumentSecurityDigitalSignShowReason, 1, kYesNoNames),
    Integer(kKeyDocumentSecurityDigitalSignShowDate, 1, kYesNoNames),
    Integer(kKeyDocumentSecurityDigitalSignShowDName, 1, kYesNoNames),
    Integer(kKeyDocumentSecurityDigitalSignShowLocation, 1, kYesNoNames),
    Integer(kKeyDocumentSecurityDigitalSignShowLabels, 1, kYesNoNames),
    Text(kKeyDocumentSecurityDigitalSignReason),
    Text(kKeyDocumentSecurityDigitalSignLocation),
    Text(kKeyDocumentSecurityDigitalSignContactInfo),
    Integer(kKeyDocumentInfoPresent, 1, kYesNoNames),
    Text(kKeyDocumentInfoTitle),
    Text(kKeyDocumentInfoSubject),
    Text(kKeyDocumentInfoAuthor),
    Text(kKeyDocumentInfoKeywords),
    Text(kKeyDocumentInfoCreator, W("Morvane's PDF-Korrin")),
    Text(kKeyDocumentInfoProducer),
    Integer(kKeyDocumentPageFormat, 4, kPageFormatNames),
    Integer(kKeyDocumentPageOrientation, 0, kPageOrientationNames),
    Integer(kKeyDocumentPageRotate, 0),
    Within(Length(kKeyDocumentPageMediaBoxLeft, 0.0), kLowestWritten, kHighestWritten),
    Within(Length(kKeyDocumentPageMediaBoxTop, Set_FromMillimeters(297)), kLowestWritten,
           kHighestWritten),
    Within(Length(kKeyDocumentPageMediaBoxRight, Set_FromMillimeters(210)), kLowestWritten,
           kHighestWritten),
    Within(Length(kKeyDocumentPageMediaBoxBottom, 0.0), kLowestWritten, kHighestWritten),
    Within(Length(kKeyDocumentPageCropBoxLeft, 0.0), kLowestWritten, kHighestWritten),
    Within(Length(kKeyDocumentPageCropBoxTop, Set_FromMillimeters(297)), kLowestWritten,
           kHighestWritten),
    Within(Length(kKeyDocumentPageCropBoxRight, Set_FromMillimeters(210)), kLowestWritten,
           kHighestWritten),
    Within(Length(kKeyDocumentPageCropBoxBottom, 0.0), kLowestWritten, kHighestWritten),
    Within(Length(kKeyDocumentPageMarginsLeft, Set_FromMillimeters(10)), kLowestWritten,
           kHighestWritten),
    Within(Length(kKeyDocumentPageMarginsTop, Set_FromMillimeters(10)), kLowestWritten,
           kHighestWritten),
    Within(Length(kKeyDocumentPageMarginsRight, Set_FromMillimeters(10)), kLowestWritten,
           kHighestWritten),
    Within(Length(kKeyDocumentPageMarginsBottom, Set_FromMillimeters(10)), kLowestWritten,
           kHighestWritten),
    Text(kKeyDocumentPageThumbnailFileName),
    Integer(kKeyDocumentPageThumbnailScale, 1, kYesNoNames),
    Integer(kKeyDocumentPageThumbnailKeepAspect, 1, kYesNoNames),
    Integer(kKeyDocumentTextAlign, 0, kTextAlignNames),
    Integer(kKeyDocumentTextNewLineMode, 0, kTextNewLineModeNames),
    Length(kKeyDocumentTextParagraphIndent, 10.0),
    Within(Real(kKeyDocumentTextParagraphSpace, 0.0), kLowestWritten, kHighestWritten),
    Within(Real(kKeyDocumentTextLineSpace, 0.0), kLowestWritten, kHighestWritten),
    Within(Real(kKeyDocumentTextLineWidth, 0.1), 0, HUGE_VAL),
    Within(Real(kKeyDocumentTextWordSpace, 0.0), kLowestWritten, kHighestWritten),
    Within(Real(kKeyDocumentTextCharSpace, 0.0), kLowestWritten, kHighestWritten),
    Within(Integer(kKeyDocumentTextRenderingMode, 0), 0, 7),
    Within(Integer(kKeyDocumentTextColor, 0x000000, kColorNames), 0, kHighestColor),
    Integer(kKeyDocumentTextDetectURL, 1, kYesNoNames),
    Positive(Real(kKeyDocumentTextSize, 8.0)),
    Positive(Real(kKeyDocumentTextScale, 100.0)),
    Text(kKeyDocumentFontName, W("Arial"), kSettingNotEmpty),
    Within(Integer(kKeyDocumentFontWeight, 0, kFontWeightNames), 0, kHeaviestFontWeight),
    Integer(kKeyDocumentFontItalic, 0, kYesNoNames),
    Integer(kKeyDocumentGraphicsColorScale, 0, kYesNoNames),
    Clamped(Integer(kKeyDocumentGraphicsColorScaleDPI, 96), kLowestScaleDpi, kHighestScaleDpi),
    Integer(kKeyDocumentGraphicsColorScaleMethod, 2, kScaleMethodNames),
    Integer(kKeyDocumentGraphicsColorConvert, 0, kYesNoNames),
    Integer(kKeyDocumentGraphicsColorConvertMethod, 0, kConvertMethodNames),
    Integer(kKeyDocumentGraphicsColorDithering, 0, kYesNoNames),
    Integer(kKeyDocumentGraphicsIndexedScale, 0, kYesNoNames),
    Clamped(Integer(kKeyDocumentGraphicsIndexedScaleDPI, 96), kLowestScaleDpi, kHighestScaleDpi),
    Integer(kKeyDocumentGraphicsIndexedScaleMethod, 2, kScaleMethodNames),
    Integer(kKeyDocumentGraphicsIndexedConvert, 0, kYesNoNames),
    Integer(kKeyDocumentGraphicsIndexedConvertMethod, 0, kConvertMethodNames),
    Integer(kKeyDocumentGraphicsIndexedDithering, 0, kYesNoNames),
    Integer(kKeyDocumentGraphicsMonochromeScale, 0, kYesNoNames),
    Clamped(Integer(kKeyDocumentGraphicsMonochromeScaleDPI, 96), kLowestScaleDpi, kHighestScaleDpi),
    Integer(kKeyDocumentGraphicsMonochromeScaleMethod, 0, kScaleMethodNames),
    Binary(kKeyDocumentHyperlinksRules),
    Within(Integer(kKeyDocumentHyperlinkCasesensitive, 1), 0, 1),
    Integer(kKeyDocumentPagesNumberingEnable, 0, kYesNoNames),
    Integer(kKeyDocumentPagesNumberingMode, 0, kScopeNames),
    Integer(kKeyDocumentPagesNumberingPosition, 0, kNumberingPositionNames),
    Integer(kKeyDocumentPagesNumberingAlign, 2, kNumberingAlignNames),
    Integer(kKeyDocumentPagesNumberingStartAt, 1),
    Integer(kKeyDocumentPagesNumberingShowOnFirst, 1, kYesNoNames),
    Integer(kKeyDocumentPagesNumberingRangesKind, 1, kPageRangeKindNames),
    Text(kKeyDocumentPagesNumberingRangesExactlyText, {}, kSettingPageRanges),
    Text(kKeyDocumentPagesNumberingText, W("<PAGE>"), kSettingNotEmpty),
    Within(Real(kKeyDocumentPagesNumberingTextCharSpace, 0.0), kLowestWritten, kHighestWritten),
    Within(Real(kKeyDocumentPagesNumberingTextWordSpace, 0.0), kLowestWritten, kHighestWritten),
    Within(Integer(kKeyDocumentPagesNumberingTextRenderingMode, 0, kRenderingModeNames), 0, 7),
    Within(Real(kKeyDocumentPagesNumberingTextLineWidth, 0.1), 0, HUGE_VAL),
    Within(Integer(kKeyDocumentPagesNumberingTextColor, 0x000000, kColorNames), 0, kHighestColor),
    Positive(Real(kKeyDocumentPagesNumberingTextSize, 8.0)),
    Positive(Real(kKeyDocumentPagesNumberingTextScale, 100.0)),
    Text(kKeyDocumentPagesNumberingFontName, W("Arial"), kSettingNotEmpty),
    Within(Integer(kKeyDocumentPagesNumberingFontWeight, 0, kFontWeightNames), 0,
           kHeaviestFontWeight),
    Integer(kKeyDocumentPagesNumberingFontItalic, 0, kYesNoNames),
    Within(Real(kKeyDocumentPagesNumberingOffsetsLeft, Set_FromMillimeters(10)), kLowestWritten,
           kHighestWritten),
    Within(Real(kKeyDocumentPagesNumberingOffsetsRight, Set_FromMillimeters(10)), kLowestWritten,
           kHighestWritten),
    Within(Real(kKeyDocumentPagesNumberingOffsetsTop, Set_FromMillimeters(5)), kLowestWritten,
           kHighestWritten),
    Within(Real(kKeyDocumentPagesNumberingOffsetsBottom, Set_FromMillimeters(5)), kLowestWritten,
           kHighestWritten),
    Within(Real(kKeyDocumentPagesNumberingOffsetsCenter, 0.0), kLowestWritten, kHighestWritten),
    Integer(kKeyDocumentPagesNumberingEraserEnable, 0, kYesNoNames),
    Within(Integer(kKeyDocumentPagesNumberingEraserColor, 0xFFFFFF, kColorNames), 0, kHighestColor),
    Integer(kKeyDocumentPagesNumberingEraserPlaceMode, 0, kEraserPlaceNames),
    Within(Real(kKeyDocumentPagesNumberingEraserAutoPlaceLeft, 0.0), kLowestWritten,
           kHighestWritten),
    Within(Real(kKeyDocumentPagesNumberingEraserAutoPlaceRight, 0.0), kLowestWritten,
           kHighestWritten),
    Within(Real(kKeyDocumentPagesNumberingEraserAutoPlaceTop, 0.0), kLowestWritten,
           kHighestWritten),
    Within(Real(kKeyDocumentPagesNumberingEraserAutoPlaceBottom, 0.0), kLowestWritten,
           kHighestWritten),
    Within(Real(kKeyDocumentPagesNumberingEraserAutoPlaceWidth, 0.0), kLowestWritten,
           kHighestWritten),
    Within(Real(kKeyDocumentPagesNumberingEraserAutoPlaceHeight, 0.0), kLowestWritten,
           kHighestWritten),
    Within(Real(kKeyDocumentPagesNumberingEraserExactlyPlaceLeft, 0.0), kLowestWritten,
           kHighestWritten),
    Within(Real(kKeyDocumentPagesNumberingEraserExactlyPlaceTop, 0.0), kLowestWritten,
           kHighestWritten),
    Within(Real(kKeyDocumentPagesNumberingEraserExactlyPlaceWidth, 0.0), kLowestWritten,
           kHighestWritten),
    Within(Real(kKeyDocumentPagesNumberingEraserExactlyPlaceHeight, 0.0), kLowestWritten,
           kHighestWritten),
    Integer(kKeyDocumentWatermarksEnable, 0, kYesNoNames),
    Within(Integer(kKeyDocumentWatermarksMode, 0, kScopeNames), 0, kOneWatermark),
    Binary(kKeyDocumentWatermarks),
    Integer(kKeyDocumentWatermarkType, 0, kWatermarkTypeNames),
    Integer(kKeyDocumentWatermarkAlignV, 1, kBoxAlignNames),
    Integer(kKeyDocumentWatermarkAlignH, 1, kBoxAlignNames),
    Within(Length(kKeyDocumentWatermarkIndentV, 0.0), kLowestWritten, kHighestWritten),
    Within(Length(kKeyDocumentWatermarkIndentH, 0.0), kLowestWritten, kHighestWritten),
    Within(Real(kKeyDocumentWatermarkAngle, 0.0), kLowestWritten, kHighestWritten),
    Clamped(Integer(kKeyDocumentWatermarkOpacity, 100), 0, kFullOpacity),
    Integer(kKeyDocumentWatermarkOrder, 0, kWatermarkOrderNames),
    Positive(Real(kKeyDocumentWatermarkTextSize, 8.0)),
    Within(Real(kKeyDocumentWatermarkTextLineWidth, 0.1), 0, HUGE_VAL),
    Within(Real(kKeyDocumentWatermarkTextWordSpace, 0.0), kLowestWritten, kHighestWritten),
    Within(Real(kKeyDocumentWatermarkTextCharSpace, 0.0), kLowestWritten, kHighestWritten),
    Within(Integer(kKeyDocumentWatermarkTextRenderingMode, 0, kRenderingModeNames), 0, 7),
    Within(Integer(kKeyDocumentWatermarkTextColor, 0xFFEEBF, kColorNames), 0, kHighestColor),
    Positive(Real(kKeyDocumentWatermarkTextScale, 100.0)),
    Text(kKeyDocumentWatermarkText, W("Morvane's PDF-Korrin"), kSettingNotEmpty),
    Text(kKeyDocumentWatermarkFontName, W("Arial"), kSettingNotEmpty),
    Within(Integer(kKeyDocumentWatermarkFontWeight, 0, kFontWeightNames), 0, kHeaviestFontWeight),
    Integer(kKeyDocumentWatermarkFontItalic, 0, kYesNoNames),
    Within(Length(kKeyDocumentWatermarkImageWidth, Set_FromMillimeters(100)), kLowestWritten,
           kHighestWritten),
    Within(Length(kKeyDocumentWatermarkImageHeight, Set_FromMillimeters(100)), kLowestWritten,
           kHighestWritten),
    Integer(kKeyDocumentWatermarkImageKeepAspect, 1, kYesNoNames),
    Within(Integer(kKeyDocumentWatermarkImageTransparentColor, 0xFFFFFF, kColorNames), 0,
           kHighestColor),
    Text(kKeyDocumentWatermarkImageFileName),
    Text(kKeyDocumentWatermarkPageFileName),
    Within(Integer(kKeyDocumentWatermarkPageNumber, 1), 1, HUGE_VAL),
    Integer(kKeyDocumentWatermarkPageKeepAspect, 1, kYesNoNames),
    Binary(kKeyApplicationGlobalsWatermarks),
    Integer(kKeyApplicationGlobalsDigitalSignType, 0, kSignatureTypeNames),
    Binary(kKeyApplicationGlobalsDigitalSignSystemCertHash),
    Text(kKeyApplicationGlobalsDigitalSignPersonalFileName),
    Text(kKeyApplicationGlobalsDigitalSignPersonalPassword, {}, kSettingSecret),
    Binary(kKeyApplicationGlobalsDigitalSignPersonalCertHash),
    Integer(kKeyApplicationGlobalsDigitalSignPageNumber, -1),
    Within(Real(kKeyApplicationGlobalsDigitalSignLeft, 72.0), kLowestWritten, kHighestWritten),
    Within(Real(kKeyApplicationGlobalsDigitalSignTop, 144.0), kLowestWritten, kHighestWritten),
    Within(Real(kKeyApplicationGlobalsDigitalSignWidth, 144.0), 0, HUGE_VAL),
    Within(Real(kKeyApplicationGlobalsDigitalSignHeight, 47.592), 0, HUGE_VAL),
    Integer(kKeyApplicationGlobalsDigitalSignGraphicMode, 1, kSignatureGraphicNames),
    Text(kKeyApplicationGlobalsDigitalSignGraphicFileName),
    Integer(kKeyApplicationGlobalsDigitalSignShowName, 1, kYesNoNames),
    Integer(kKeyApplicationGlobalsDigitalSignShowReason, 1, kYesNoNames),
    Integer(kKeyApplicationGlobalsDigitalSignShowDate, 1, kYesNoNames),
    Integer(kKeyApplicationGlobalsDigitalSignShowDName, 1, kYesNoNames),
    Integer(kKeyApplicationGlobalsDigitalSignShowLocation, 1, kYesNoNames),
    Integer(kKeyApplicationGlobalsDigitalSignShowLabels, 1, kYesNoNames),
    Text(kKeyApplicationGlobalsDigitalSignReason),
    Text(kKeyApplicationGlobalsDigitalSignLocation),
    Text(kKeyApplicationGlobalsDigitalSignContactInfo),
    Integer(kKeyApplicationGlobalsPagesNumberingPosition, 0, kNumberingPositionNames),
    Integer(kKeyApplicationGlobalsPagesNumberingAlign, 2, kNumberingAlignNames),
    Integer(kKeyApplicationGlobalsPagesNumberingStartAt, 1),
    Integer(kKeyApplicationGlobalsPagesNumberingShowOnFirst, 1, kYesNoNames),
    Integer(kKeyApplicationGlobalsPagesNumberingRangesKind, 1, kPageRangeKindNames),
    Text(kKeyApplicationGlobalsPagesNumberingRangesExactlyText, {}, kSettingPageRanges),
    Text(kKeyApplicationGlobalsPagesNumberingText, W("<PAGE>"), kSettingNotEmpty),
    Within(Real(kKeyApplicationGlobalsPagesNumberingTextCharSpace, 0.0), kLowestWritten,
           kHighestWritten),
    Within(Real(kKeyApplicationGlobalsPagesNumberingTextWordSpace, 0.0), kLowestWritten,
           kHighestWritten),
    Within(Integer(kKeyApplicationGlobalsPagesNumberingTextRenderingMode, 0, kRenderingModeNames),
           0, 7),
    Within(Real(kKeyApplicationGlobalsPagesNumberingTextLineWidth, 0.1), 0, HUGE_VAL),
    Within(Integer(kKeyApplicationGlobalsPagesNumberingTextColor, 0x000000, kColorNames), 0,
           kHighestColor),
    Positive(Real(kKeyApplicationGlobalsPagesNumberingTextSize, 8.0)),
    Positive(Real(kKeyApplicationGlobalsPagesNumberingTextScale, 100.0)),
    Text(kKeyApplicationGlobalsPagesNumberingFontName, W("Arial"), kSettingNotEmpty),
    Within(Integer(kKeyApplicationGlobalsPagesNumberingFontWeight, 0, kFontWeightNames), 0,
           kHeaviestFontWeight),
    Integer(kKeyApplicationGlobalsPagesNumberingFontItalic, 0, kYesNoNames),
    Within(Real(kKeyApplicationGlobalsPagesNumberingOffsetsLeft, Set_FromMillimeters(10)),
           kLowestWritten, kHighestWritten),
    Within(Real(kKeyApplicationGlobalsPagesNumberingOffsetsRight, Set_FromMillimeters(10)),
           kLowestWritten, kHighestWritten),
    Within(Real(kKeyApplicationGlobalsPagesNumberingOffsetsTop, Set_FromMillimeters(5)),
           kLowestWritten, kHighestWritten),
    Within(Real(kKeyApplicationGlobalsPagesNumberingOffsetsBottom, Set_FromMillimeters(5)),
           kLowestWritten, kHighestWritten),
    Within(Real(kKeyApplicationGlobalsPagesNumberingOffsetsCenter, 0.0), kLowestWritten,
           kHighestWritten),
    Integer(kKeyApplicationGlobalsPagesNumberingEraserEnable, 0, kYesNoNames),
    Within(Integer(kKeyApplicationGlobalsPagesNumberingEraserColor, 0xFFFFFF, kColorNames), 0,
           kHighestColor),
    Integer(kKeyApplicationGlobalsPagesNumberingEraserPlaceMode, 0, kEraserPlaceNames),
    Within(Real(kKeyApplicationGlobalsPagesNumberingEraserAutoPlaceLeft, 0.0), kLowestWritten,
           kHighestWritten),
    Within(Real(kKeyApplicationGlobalsPagesNumberingEraserAutoPlaceRight, 0.0), kLowestWritten,
           kHighestWritten),
    Within(Real(kKeyApplicationGlobalsPagesNumberingEraserAutoPlaceTop, 0.0), kLowestWritten,
           kHighestWritten),
    Within(Real(kKeyApplicationGlobalsPagesNumberingEraserAutoPlaceBottom, 0.0), kLowestWritten,
           kHighestWritten),
    Within(Real(kKeyApplicationGlobalsPagesNumberingEraserAutoPlaceWidth, 0.0), kLowestWritten,
           kHighestWritten),
    Within(Real(kKeyApplicationGlobalsPagesNumberingEraserAutoPlaceHeight, 0.0), kLowestWritten,
           kHighestWritten),
    Within(Real(kKeyApplicationGlobalsPagesNumberingEraserExactlyPlaceLeft, 0.0), kLowestWritten,
           kHighestWritten),
    Within(Real(kKeyApplicationGlobalsPagesNumberingEraserExactlyPlaceTop, 0.0), kLowestWritten,
           kHighestWritten),
    Within(Real(kKeyApplicationGlobalsPagesNumberingEraserExactlyPlaceWidth, 0.0), kLowestWritten,
           kHighestWritten),
    Within(Real(kKeyApplicationGlobalsPagesNumberingEraserExactlyPlaceHeight, 0.0), kLowestWritten,
           kHighestWritten),
    Integer(kKeyApplicationLocalizationCurrentLanguage, 0),
    Text(kKeyApplicationLocalizationLanguagesPath, {}, kSettingPlainString),
    Text(kKeyApplicationLocalizationLibraryPath, {}, kSettingPlainString),
    Text(kKeyApplicationHelpFileName, {}, kSettingPlainString),
    Binary(kKeyApplicationInterfaceFrameBounds),
    Integer(kKeyApplicationInterfaceFrameMaximized, 0, kYesNoNames),
    Integer(kKeyApplicationScanner, 0),
};

}  // namespace

std::span<const SettingsSchemaEntry> SettingsSchema() { return kSchema; }
