#include "tools-app/settings/setting_places.h"

#include <algorithm>
#include <array>

#include "base/text/string_util.h"
#include "lang/lang_manager.h"
#include "tools-app/settings/failure_report.h"
#include "tools-app/settings/keys.h"
#include "tools-app/settings/setting_rule.h"

namespace {

constexpr WStringView kSetupPdf = W("Setup PDF");
constexpr WStringView kTextSetup = W("Text Conversion Setup");
constexpr WStringView kImagesSetup = W("Image(s) Conversion Setup");
constexpr WStringView kImagesLayout = W("Image(s) Layout Rules");
constexpr WStringView kFontDialog = W("Font");
constexpr WStringView kNumberingDialog = W("Page Re/Numbering Setup");
constexpr WStringView kSignatureDialog = W("Digital Signature Setup");
constexpr WStringView kSendSetup = W("Send Setup");
constexpr WStringView kMailPanel = W("E-Mail Properties");
constexpr WStringView kSmtpPanel = W("SMTP Properties");
constexpr WStringView kFtpPanel = W("FTP Server Properties");
constexpr WStringView kHttpPanel = W("HTTP Server Properties");
constexpr WStringView kProxyPanel = W("Proxy Properties");

// The keys that outcomes of a run name, with the tab, dialog and field that set them.
struct SettingPlace {
  WStringView key;
  // The page, its tab, then any dialogs, then the field; unused parts are empty.
  std::array<WStringView, 5> parts;
};

constexpr SettingPlace kPlaces[] = {
    {kKeyDocumentGeneralVersion, {kSetupPdf, W("General"), W("PDF Specification")}},
    {kKeyDocumentCompressionColorJpegQuality, {kSetupPdf, W("Compression"), W("JPEG Quality")}},
    {kKeyDocumentPagesNumberingRangesExactlyText,
     {kSetupPdf, W("Advanced"), kNumberingDialog, W("Place to")}},
    {kKeyApplicationGlobalsPagesNumberingRangesExactlyText,
     {kSetupPdf, W("Advanced"), kNumberingDialog, W("Place to")}},
    {kKeyDocumentPagesNumberingText,
     {kSetupPdf, W("Advanced"), kNumberingDialog, W("Number Format")}},
    {kKeyApplicationGlobalsPagesNumberingText,
     {kSetupPdf, W("Advanced"), kNumberingDialog, W("Number Format")}},
    {kKeyDocumentWatermarkText,
     {kSetupPdf, W("Advanced"), W("Watermarks List Setup"), W("Type the Watermark text")}},
    {kKeyDocumentWatermarkTextSize,
     {kSetupPdf, W("Advanced"), W("Watermarks List Setup"), kFontDialog, W("Size")}},
    {kKeyDocumentWatermarkTextScale,
     {kSetupPdf, W("Advanced"), W("Watermarks List Setup"), kFontDialog, W("Scale")}},
    {kKeyDocumentWatermarkTextLineWidth,
     {kSetupPdf, W("Advanced"), W("Watermarks List Setup"), kFontDialog, W("Weight")}},
    {kKeyDocumentSecurityUserPassword,
     {kSetupPdf, W("Security"), W("Password Required to Open the Document")}},
    {kKeyDocumentSecurityOwnerPassword,
     {kSetupPdf, W("Security"), W("Password Required to Change Permissions and/or Passwords")}},
    {kKeyDocumentSecurityDigitalSignPageNumber,
     {kSetupPdf, W("Security"), kSignatureDialog, W("Page Number")}},
    {kKeyApplicationGlobalsDigitalSignPageNumber,
     {kSetupPdf, W("Security"), kSignatureDialog, W("Page Number")}},
    {kKeyDocumentTextParagraphIndent,
     {W("Text Conversion Setup"), W("Text Conversion"), W("Paragraph"), W("Indent first line")}},
    {kKeyDocumentTextSize, {kTextSetup, W("Text Conversion"), kFontDialog, W("Size")}},
    {kKeyDocumentTextScale, {kTextSetup, W("Text Conversion"), kFontDialog, W("Scale")}},
    {kKeyDocumentTextLineWidth, {kTextSetup, W("Text Conversion"), kFontDialog, W("Weight")}},
    {kKeyConversionTextTagTextSize,
     {kTextSetup, W("Text Conversion"), W("Text Separator Tag"), kFontDialog, W("Size")}},
    {kKeyConversionTextTagTextScale,
     {kTextSetup, W("Text Conversion"), W("Text Separator Tag"), kFontDialog, W("Scale")}},
    {kKeyDocumentPagesNumberingTextSize,
     {kSetupPdf, W("Advanced"), kNumberingDialog, kFontDialog, W("Size")}},
    {kKeyDocumentPagesNumberingTextScale,
     {kSetupPdf, W("Advanced"), kNumberingDialog, kFontDialog, W("Scale")}},
    {kKeyApplicationGlobalsPagesNumberingTextSize,
     {kSetupPdf, W("Advanced"), kNumberingDialog, kFontDialog, W("Size")}},
    {kKeyApplicationGlobalsPagesNumberingTextScale,
     {kSetupPdf, W("Advanced"), kNumberingDialog, kFontDialog, W("Scale")}},
    {kKeyDocumentPageMarginsLeft, {W("Margins"), W("Left")}},
    {kKeyDocumentPageMarginsTop, {W("Margins"), W("Top")}},
    {kKeyDocumentPageMarginsRight, {W("Margins"), W("Right")}},
    {kKeyDocumentPageMarginsBottom, {W("Margins"), W("Bottom")}},
    {kKeyConversionTextColumnsCount, {kTextSetup, W("Text Conversion"), W("Number of columns")}},
    {kKeyConversionTextColumnsSpace,
     {kTextSetup, W("Text Conversion"), W("Space between columns")}},
    {kKeyConversionImagesCountH, {kImagesSetup, kImagesLayout, W("Horizontal count")}},
    {kKeyConversionImagesCountV, {kImagesSetup, kImagesLayout, W("Vertical count")}},
    {kKeyConversionImagesSpaceH, {kImagesSetup, kImagesLayout, W("Horizontal space")}},
    {kKeyConversionImagesSpaceV, {kImagesSetup, kImagesLayout, W("Vertical space")}},
    {kKeyConversionTextTagText,
     {W("Text Conversion Setup"), W("Text Conversion"), W("Text Separator Tag"), W("Text")}},
    {kKeySendMailFrom, {kSendSetup, kMailPanel, W("From")}},
    {kKeySendMailTo, {kSendSetup, kMailPanel, W("To")}},
    {kKeySendMailCC, {kSendSetup, kMailPanel, W("Cc")}},
    {kKeySendMailSubject, {kSendSetup, kMailPanel, W("Subject")}},
    {kKeySendMailContent, {kSendSetup, kMailPanel, W("Content")}},
    {kKeySendSMTPServer, {kSendSetup, kSmtpPanel, W("Server")}},
    {kKeySendSMTPPort, {kSendSetup, kSmtpPanel, W("Port")}},
    {kKeySendSMTPUserName, {kSendSetup, kSmtpPanel, W("Account Name")}},
    {kKeySendSMTPPassword, {kSendSetup, kSmtpPanel, W("Password")}},
    {kKeySendFTPServer, {kSendSetup, kFtpPanel, W("Server")}},
    {kKeySendFTPPort, {kSendSetup, kFtpPanel, W("Port")}},
    {kKeySendFTPUserName, {kSendSetup, kFtpPanel, W("User")}},
    {kKeySendFTPPassword, {kSendSetup, kFtpPanel, W("Password")}},
    {kKeySendHTTPServer, {kSendSetup, kHttpPanel, W("URL")}},
    {kKeySendHTTPPort, {kSendSetup, kHttpPanel, W("Port")}},
    {kKeySendHTTPUserName, {kSendSetup, kHttpPanel, W("User")}},
    {kKeySendHTTPPassword, {kSendSetup, kHttpPanel, W("Password")}},
    {kKeySendHTTPField, {kSendSetup, kHttpPanel, W("HTTP Field Name")}},
    {kKeySendPROXYServer, {kSendSetup, kProxyPanel, W("Server")}},
    {kKeySendPROXYPort, {kSendSetup, kProxyPanel, W("Port")}},
    {kKeySendPROXYUserName, {kSendSetup, kProxyPanel, W("User")}},
    {kKeySendPROXYPassword, {kSendSetup, kProxyPanel, W("Password")}},
};

}  // namespace

WString App_SettingPlace(WStringView key) {
  for (const auto& [known, parts] : kPlaces) {
    if (known != key) continue;
    WString text;
    for (const WStringView part : parts) {
      if (part.empty()) continue;
      text.append(text.empty() ? W("") : W(", ")).append(Lang_Translate(part));
    }
    return text;
  }
  return {};
}

WString App_DescribeSettingFailure(WStringView subject, ErrCode code, WStringView details) {
  // A file that a setting names follows the setting's place.
  const WStringView key = App_SubjectKey(subject);
  const WString place = App_SettingPlace(key);
  if (place.empty()) {
    // A key that has no field, and that the details name as an options file does, is named once.
    const bool named = subject == key && details.find(Set_NameAsKey(key)) != WStringView::npos;
    return App_DescribeFailure(named ? WStringView() : subject, code, details);
  }
  return App_NameSettingsByField(
      key, App_DescribeFailure(place + WString(subject.substr(key.size())), code, details));
}

WString App_NameSettingsByField(WStringView key, WString text) {
  // The texts name a key by its last parts, as "(Ranges.ExactlyText)", the way the options file
  // shows it under its section.
  for (size_t dot = key.find('.'); dot != WStringView::npos; dot = key.find('.', dot + 1)) {
    const WString named = W(" (") + WString(key.substr(dot + 1)) + W(")");
    for (size_t at = text.find(named); at != WString::npos; at = text.find(named, at)) {
      text.erase(at, named.size());
    }
  }
  // A setting of the same group that the text names by its last part, as one of a pair of
  // passwords names the other, is named by its field.
  const WStringView group = key.substr(0, key.rfind('.') + 1);
  for (const auto& [other, parts] : kPlaces) {
    const size_t dot = other.rfind('.');
    const auto field = std::ranges::find_if(parts.rbegin(), parts.rend(),
                                            [](WStringView part) { return !part.empty(); });
    if (other == key || other.substr(0, dot + 1) != group || field == parts.rend()) continue;
    text = App_NameSettingAs(std::move(text), other, Lang_Translate(*field));
  }
  return text;
}

WString App_NameSettingAs(WString text, WStringView key, WStringView field) {
  const WString named = W(" (") + WString(key.substr(key.rfind('.') + 1)) + W(")");
  const WString shown = W(" (\"") + WString(field) + W("\")");
  for (size_t at = text.find(named); at != WString::npos; at = text.find(named, at)) {
    text.replace(at, named.size(), shown);
    at += shown.size();
  }
  return text;
}
