#include "tools-app/settings/app_util.h"

#include "base/error_messages.h"
#include "base/error_registry.h"
#include "base/io/file_system.h"
#include "base/text/format.h"
#include "base/text/path.h"
#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "base/win/folders.h"
#include "base/win/private_temp_folder.h"
#include "base/win/scoped_handle.h"
#include "lang/lang_manager.h"
#include "tools-app/settings/app_errors.h"
#include "tools-app/settings/settings_tree.h"

#include <htmlhelp.h>

namespace {

// Said of a file to be read by every door, whichever code carries it.
constexpr std::string_view kDeviceToRead =
    "The name up to its first dot is that of a device (CON, PRN, AUX, NUL, COM0 to COM9, LPT0 to "
    "LPT9, CONIN$, CONOUT$, or COM and LPT with a superscript 1, 2 or 3), which the system would "
    "read in place of a file. Rename the file.";

constexpr std::pair<ErrCode, std::string_view> kApplicationTexts[] = {
    {kErrAppNoImportSources, "The import sources are not found."},
    {kErrAppImportNotInitialised, "The import module is not initialized."},
    {kErrAppBadImportSource, "The selected import source is invalid."},
    {kErrAppImportFailed, "Import failed."},
    {kErrAppCertificateNotFound, "Digital certificate is not found."},
    {kErrAppCertificatePassword,
     "Incorrect Password specified to open Personal Information Exchange (PFX) values."},
    {kErrAppCertificateInvalid, "Digital certificate is invalid."},
    {kErrAppCertificateExpired,
     "The signer's certificate has expired, so a signature made with it would be refused when "
     "checked."},
    {kErrAppCertificateNotYetValid,
     "The signer's certificate is not valid yet, so a signature made with it would be refused when "
     "checked."},
    {kErrAppCertificateNotForSigning,
     "The key usage of the signer's certificate does not allow signing, so a signature made with "
     "it would be refused when checked."},
    {kErrAppCertificateWithoutKey,
     "The certificate file holds certificates but no private key to sign with."},
    {kErrAppCertificateEcKey,
     "The certificate file holds an elliptic-curve key, which this system cannot import to sign "
     "with."},
    {kErrAppCertificateEdwardsKey,
     "The certificate file holds an Edwards-curve key (Ed25519 or Ed448), which this system cannot "
     "import to sign with."},
    {kErrAppCertificateKeyNotImported,
     "The certificate file opens with its password, but this system cannot import the key that it "
     "holds."},
    {kErrAppCertificateDamaged,
     "The certificate file is damaged: what it holds does not pass its own integrity check, or "
     "cannot be read whole."},
    {kErrAppCertificateKeyMismatch,
     "The private key of the certificate file belongs to none of the certificates that it holds."},
    {kErrAppCertificateKeyAlone,
     "The certificate file holds a private key but no certificate to sign with."},
    {kErrAppCertificateProtectionUnknown,
     "The certificate file is encrypted in a way that this system does not read."},
    {kWarnAppCertificateKeyChosen,
     "The certificate file holds more than one private key; the signature uses the one whose "
     "certificate is the signer's:"},
    {kWarnAppIssuerNotCarried,
     "A certificate of the signer's chain in the certificate file does not verify against the "
     "certificate that issued it, so the signature does not carry it, and a check of the "
     "signature may not reach the root that it trusts:"},
    {kWarnAppRightOverridden,
     "The key says No, but the file grants its rights all the same, since this key, set to Yes, "
     "grants them with its own:"},
    {kErrAppSignaturePage, "Invalid destination page for specified Digital Signature."},
    {kErrAppSignatureOffPage,
     "The signature's box lies off its page. Place it on the page with the offsets and the size "
     "of the signature's placement (DigitalSign.Left, Top, Width and Height)."},
    {kErrAppDeviceName,
     "The name up to its first dot is that of a device (CON, PRN, AUX, NUL, COM0 to COM9, LPT0 to "
     "LPT9, CONIN$, CONOUT$, or COM and LPT with a superscript 1, 2 or 3), which holds no file. "
     "Name the output otherwise."},
    {kErrAppDeviceToRead, kDeviceToRead},
    {kErrAppNoHelpFile, "The help file is not installed."},
    {kErrAppCopyingWithheld, "The document's owner does not allow copying its text and pictures."},
    {kErrAppChangingWithheld, "The document's owner does not allow changing it."},
    {kErrAppAssemblingWithheld, "The document's owner does not allow assembling its pages."},
    {kErrAppAnnotatingWithheld,
     "The document's owner does not allow adding comments, links and fields to it."},
    {kErrAppProtectionWithheld,
     "Only the document's owner password allows removing or changing its protection."},
    {kErrAppMergingWithheld,
     "Merging its pages with those of other files takes its protection off, which only the "
     "document's owner password allows."},
    {kErrAppOverlayCopyingWithheld,
     "Laying its page over others as a watermark needs every right, since its protection does not "
     "follow the page, and the document's owner does not allow copying its text and pictures."},
    {kErrAppOverlayChangingWithheld,
     "Laying its page over others as a watermark needs every right, since its protection does not "
     "follow the page, and the document's owner does not allow changing it."},
    {kErrAppOverlayAssemblingWithheld,
     "Laying its page over others as a watermark needs every right, since its protection does not "
     "follow the page, and the document's owner does not allow assembling its pages."},
    {kErrAppOverlayAnnotatingWithheld,
     "Laying its page over others as a watermark needs every right, since its protection does not "
     "follow the page, and the document's owner does not allow adding comments, links and fields "
     "to it."},
    {kErrAppOverlayPrintingWithheld,
     "Laying its page over others as a watermark needs every right, since its protection does not "
     "follow the page, and the document's owner does not allow printing it."},
    {kErrAppOverlayFormsWithheld,
     "Laying its page over others as a watermark needs every right, since its protection does not "
     "follow the page, and the document's owner does not allow filling in its forms."},
    {kErrAppUserPasswordCharacter,
     "The password to open the document holds a character that a PDF password cannot hold."},
    {kErrAppOwnerPasswordCharacter,
     "The owner password holds a character that a PDF password cannot hold."},
    {kErrAppUserPasswordMisread,
     "The password to open the document reads as UTF-8 taken one byte a character, so it may "
     "not be the one typed. Save the options file in UTF-8 with its byte-order mark."},
    {kErrAppOwnerPasswordMisread,
     "The owner password reads as UTF-8 taken one byte a character, so it may not be the one "
     "typed. Save the options file in UTF-8 with its byte-order mark."},
    {kErrAppUserPasswordTooLong,
     "The password to open the document is longer than the 32 bytes that 40- and 128-bit "
     "protection reads of it: any password that begins with those 32 bytes would open the file."},
    {kErrAppOwnerPasswordTooLong,
     "The owner password is longer than the 32 bytes that 40- and 128-bit protection reads of "
     "it: any password that begins with those 32 bytes would open the file."},
    {kErrAppPasswordsAlike,
     "The password to open the document is the owner password (OwnerPassword) as well, so it "
     "would open the file with every right. Give the two passwords different values."},
    {kErrAppNoRoomOnPage, kNoRoomOnPageText},
    {kWarnAppNoPageToNumber,
     "None of the pages to be numbered (Ranges.ExactlyText) lies in the document, which is "
     "written without page numbers."},
    {kWarnAppNoRangesToNumber,
     "Only the pages of Ranges.ExactlyText are to be numbered (Ranges.Kind is Exactly), and it "
     "names none, so the document is written without page numbers."},
    {kErrAppWatermarkPageMissing,
     "The page number of the watermark (Page.Number) is past the last page of its file."},
    {kErrAppRangePastEnd,
     "The file no longer holds these pages of its page range. Choose its pages again."},
    {kErrAppJpeg2000Version,
     "Not supported by the PDF version in use: JPEG 2000 compression needs PDF version 1.5 or "
     "later (Version)."},
    {kErrAppJpegQualityRange,
     "The JPEG quality (Color.JpegQuality) is outside 0 to 100, where 0 stands for 75."},
    {kErrAppSettingRefused, "The run stops."},
    {kErrAppTypedTextRefused,
     "The text typed has bad value. It takes a number alone, with no unit, within the field's "
     "range."},
    {kErrAppKeptSettingUnread, "The run stops."},
    {kErrAppNoWatermarkFile,
     "The watermark names no file to take its picture or page from (Image.FileName or "
     "Page.FileName)."},
    {kWarnAppDocWithoutWord,
     "Microsoft Word is not installed, which DOC (Type) needs, so the text is written as RTF under "
     "the .doc name."},
    {kWarnAppCharactersLost,
     "The code page of the text (Plain.CodePage) lacks characters of the document, and each is "
     "written as \"?\"."},
    {kWarnAppNoMediaBox,
     "The page has no MediaBox, which gives its size, and is read as a page of 612 x 792 points "
     "(Letter)."},
    {kWarnAppPicturesLeftOut,
     "The file has reached the largest size that its format holds, so the pictures that were to "
     "follow are not in it."},
    {kWarnAppSignatureBroken,
     "Its signature no longer verifies in the file written, which holds the document anew "
     "rather than adding to the signed file."},
    {kWarnAppUndecodedText,
     "The text holds bytes that cannot be read in its encoding, and each is set as U+FFFD."},
    {kWarnAppVersionRaised,
     "The PDF version (Version) is too low for a feature of the files, so they are written in the "
     "version that the feature needs."},
    {kWarnAppUnshownCharacters,
     "No installed font has these characters of the text, which are drawn as empty boxes and are "
     "missing from the file's text."},
    {kWarnAppControlCharacters,
     "The text holds zero bytes or other control characters, which no text holds: the file may be "
     "UTF-16 without its byte-order mark, or no text file."},
    // The details name the reading taken and the other, and how to choose it.
    {kWarnAppPossiblyUtf16, "The bytes of the text do not decide its encoding."},
    {kErrAppNotText, "The file is no text file."},
    {kErrAppGlobalSignatureInRun,
     "A run from the command line has no global signature of the wizard to sign with: set Mode to "
     "Private and name the certificate in the options file."},
    {kErrAppNoStoredCertificate,
     "A run from the command line cannot choose a stored certificate: set Type to Personal and "
     "name a certificate file (Personal.FileName)."},
    {kErrAppNoCertificateFile, "No certificate file is named (Personal.FileName)."},
    {kErrAppFolderIsFile,
     "The output's folder runs through this file, which is no folder and can hold no files."},
    {kErrAppPdfAsOptions, "The file is a PDF document, not an options file."},
    {kErrAppPdfAsList, "The file is a PDF document, not a list of files."},
    {kWarnAppFontNotInstalled, "The font is not installed, and the text is set in another."},
    {kWarnAppIndentDropped,
     "The first-line indent (ParagraphIndent) is as wide as a column or wider, so the paragraphs "
     "are set without it."},
    {kWarnAppUnknownMacro,
     "The text holds what names none of its macros, and it is printed as it stands."},
    {kWarnAppNumberedPagesPastEnd,
     "Pages to be numbered (Ranges.ExactlyText) lie past the last page of the document, which is "
     "numbered without them."},
    {kWarnAppSignaturePastEnd,
     "The page to be signed (PageNumber) lies past the last page of the document, so the last page "
     "is signed."},
    {kWarnAppNoPictures,
     "The document draws no pictures on the pages taken, so no picture file is made of it."},
    {kWarnAppNoLinkRules,
     "No link is added: the hyperlink rules are kept only on the wizard's text search page. Each "
     "file is written again with the settings of the options file."},
    {kErrAppScanningInWizard,
     "Pages are scanned only in the wizard: from the command line the tool makes a PDF of the "
     "pictures that /i: names, and none is named. Nothing was written."},
    {kWarnAppBookmarksAsRead,
     "Each file is written with the bookmarks of its source: they are edited only on the "
     "wizard's bookmarks page."},
    {kWarnAppEveryPageTaken,
     "Every page of each source is taken: the pages are chosen only in the wizard."},
    {kWarnAppNoRangesToGroup,
     "With Mode=OneRangeToOne each page is written as a file of its own, as with OneToOne: page "
     "ranges are chosen only in the wizard."},
    {kWarnAppNotRegrouped,
     "With Mode=Custom each source is written as a file of its own: the documents list is "
     "arranged only in the wizard."},
    {kWarnAppPicturesNotRegrouped,
     "With Mode=Custom each picture is written as a file of its own: pictures are grouped by hand "
     "only in the wizard."},
    {kWarnAppKeptExisting,
     "A file of this name was there before and is kept, as answered, so the new file is written "
     "under another name."},
    {kWarnAppNameTakenInRun,
     "Another file of this run was saved under this name, as answered, so this file is written "
     "under another name."},
    {kWarnAppNothingScanned,
     "Nothing is scanned from the command line: the pictures that /i: names are made into a PDF, "
     "as ImagesToPDF makes them."},
    {kWarnAppVersionOfSource,
     "The PDF version (Version) is lower than that of the source whose protection the file keeps, "
     "so the file is written in the source's version."},
    {kWarnAppPageUnread,
     "The page tree of the file names no page that can be read here, so the pages that follow "
     "move up by one and nothing is written in its place."},
    {kWarnAppWatermarkAnnotationsLeftOut,
     "The page that the watermark shows holds links, form fields, signatures or other annotations, "
     "which belong to its own file: the watermark shows what the page's content draws, without "
     "them."},
    {kWarnAppContentMissing,
     "The content of the page names a stream that the file does not hold. The page is written "
     "without it."},
    {kErrAppInputChanged,
     "The file has changed since it was opened. Start again from the beginning to use what it "
     "holds now."},
};

// Where the system's own text would mislead, or it has none.
constexpr std::pair<ErrCode, std::string_view> kSystemTexts[] = {
    {kErrFileEmpty, "The file is empty."},
    {kErrNamesDevice, kDeviceToRead},
    {kErrIsFolder, "This is a folder, not a file."},
};

constexpr WStringView kHelpFileName = W("PDFKORRIN35.CHM");

WString Translate(std::string_view english) { return Lang_Translate(Str_AnsiToWide(english)); }

WString Compose(std::string_view severity, std::string_view facility, WStringView message) {
  if (message.empty()) return {};
  return Str_Format(W("%s: [%s] %s"), Translate(severity), Translate(facility), message);
}

std::string ApplicationMessage(ErrCode code) {
  for (const auto& [known, text] : kApplicationTexts) {
    if (known == code) return std::string(text);
  }
  return CErrorRegistry::Get().GetMessageText(ErrFacilityId::kCommon, Err_Number(code));
}

std::string_view OwnSystemText(ErrCode code) {
  for (const auto& [known, text] : kSystemTexts) {
    if (known == code) return text;
  }
  return {};
}

size_t FolderLength(WStringView path) {
  int depth = 0;
  for (size_t i = path.size(); i-- > 1;) {
    if (path[i] == '>') ++depth;
    if (path[i] == '<' && depth > 0) --depth;
    if (path[i] == '\\' && depth == 0) return i + 1;
  }
  return !path.empty() && Path_IsSeparator(path[0]) ? 1 : 0;
}

WString FindHelpFile() {
  CSettingsTree& settings = App_GetSettings();
  const WString& stored = settings.GetText(kKeyApplicationHelpFileName);
  if (stored.empty()) settings.LoadOne(kKeyApplicationHelpFileName, {}, SettingsRoot::kMachine);
  if (File_Exists(stored)) return stored;
  for (const WString& folder : {File_GetProgramFolder() + W("Help"), File_GetProgramFolder()}) {
    const WString path = Path_Join(folder, kHelpFileName);
    if (!File_Exists(path)) continue;
    settings.SetText(kKeyApplicationHelpFileName, path);
    return path;
  }
  return {};
}

}  // namespace

WString App_GetErrorText(ErrCode code) {
  if (!Err_IsOwn(code))
    return Compose("Error", "Operating system", Str_AnsiToWide(Err_SystemMessage(code)));
  if (Err_Facility(code) == ErrFacilityId::kApplication || code == kErrAppInputChanged) {
    return Compose(Err_GetText(code, ErrTextKind::kSeverity), "Application",
                   Translate(ApplicationMessage(code)));
  }
  const std::string facility = Err_GetText(code, ErrTextKind::kFacility);
  const std::string_view own_text = OwnSystemText(code);
  const std::string message =
      own_text.empty() ? Err_GetText(code, ErrTextKind::kMessage) : std::string(own_text);
  WString text = message.empty() ? Translate("Unknown code") + Str_Format(W(": 0x%08X"), code)
                                 : Translate(message);
  if (const std::string subject = Err_GetSubject(code); !message.empty() && !subject.empty())
    text += W(": ") + Str_AnsiToWide(subject);
  return Compose(Err_GetText(code, ErrTextKind::kSeverity),
                 facility.empty() ? "Application" : facility, text);
}

WString App_GetFolderPart(WStringView path) { return WString(path.substr(0, FolderLength(path))); }

WString App_GetFileNamePart(WStringView path, bool keep_extension) {
  const WStringView name = path.substr(FolderLength(path));
  const size_t end = name.find_last_of(W(".>"));
  const bool cut = !keep_extension && end != name.npos && end > 0 && name[end] == '.';
  return WString(cut ? name.substr(0, end) : name);
}

WString App_WithBackslashes(WStringView path) {
  WString result(path);
  int depth = 0;
  for (WChar& c : result) {
    depth = std::max(depth + (c == '<') - (c == '>'), 0);
    if (c == '/' && depth == 0) c = '\\';
  }
  return result;
}

namespace {

std::optional<int32_t> ReadPageNumber(WStringView digits) {
  int64_t number = 0;
  for (const WChar digit : digits) {
    number = number * 10 + (digit - '0');
    if (number > INT32_MAX) return std::nullopt;
  }
  return static_cast<int32_t>(number);
}

}  // namespace

std::optional<PageRangePart> App_ReadPageRangePart(WStringView part) {
  part = Str_Trim(part);
  if (part.find_first_not_of(W("0123456789- \t")) != part.npos || part.starts_with('-'))
    return std::nullopt;
  const std::vector<WStringView> numbers = Str_Split(part, W("- \t"));
  if (numbers.empty() || numbers.size() > 2) return std::nullopt;
  const std::optional<int32_t> first = ReadPageNumber(numbers[0]);
  if (!first) return std::nullopt;
  if (numbers.size() == 2) {
    const std::optional<int32_t> last = ReadPageNumber(numbers[1]);
    if (!last) return std::nullopt;
    return PageRangePart{*first, *last};
  }
  if (part.ends_with('-')) return PageRangePart{*first, INT32_MAX};
  // Page 0 is none, but a range from it starts at the first page.
  if (*first == 0) return std::nullopt;
  return PageRangePart{*first, *first};
}

ErrCode App_ReadNamedFile(WStringView path, Bytes* content) {
  const ErrCode result = File_ReadAll(path, content);
  return result == kErrNamesDevice ? kErrAppDeviceToRead : result;
}

ErrCode App_MakeTempFileName(WString* path) {
  return File_CreateTemp(W("~WZ"), CPrivateTempFolder::Path(), path);
}

WString App_JoinRegistryPath(std::initializer_list<WStringView> parts) {
  WString path;
  for (const WStringView part : parts) {
    if (part.empty()) break;
    path = Path_Join(path, part);
  }
  return path;
}

ErrCode App_ShowHelp(WStringView topic) {
  WString address = FindHelpFile();
  if (address.empty()) return kErrAppNoHelpFile;
  // The help window's thread runs in this library, so it is never unloaded.
  static const HMODULE viewer = Sys_LoadSystemLibrary(L"hhctrl.ocx").Detach();
  const auto show = Sys_GetFunction<decltype(&HtmlHelpW)>(viewer, "HtmlHelpW");
  if (!show) return App_Error(ErrCommon::kInitFailed);
  if (!topic.empty()) address += Str_Format(W("::/%s>main"), topic);
  const UINT command = topic.empty() ? HH_DISPLAY_TOC : HH_DISPLAY_TOPIC;
  if (const HWND window = show(GetDesktopWindow(), address.c_str(), command, 0)) {
    BringWindowToTop(window);
    SetForegroundWindow(window);
  }
  return kOk;
}
