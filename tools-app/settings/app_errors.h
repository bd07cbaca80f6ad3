#pragma once

#include "base/error.h"
#include "base/io/source_file.h"

constexpr ErrCode App_Error(auto code) { return Err_Make(ErrFacilityId::kApplication, code); }
constexpr ErrCode App_Warning(auto code) {
  return Err_Make(ErrFacilityId::kApplication, code, ErrSeverity::kWarning);
}

inline constexpr ErrCode kErrAppNotReady = App_Error(ErrCommon::kInternalError);
inline constexpr ErrCode kErrAppInvalidArgument = App_Error(ErrCommon::kInvalidArgument);
inline constexpr ErrCode kErrAppCancelled = App_Error(ErrCommon::kCancelled);
inline constexpr ErrCode kErrAppOutOfMemory = App_Error(ErrCommon::kOutOfMemory);
inline constexpr ErrCode kErrAppNoImportSources = App_Error(2000u);
inline constexpr ErrCode kErrAppImportNotInitialised = App_Error(2001u);
inline constexpr ErrCode kErrAppBadImportSource = App_Error(2002u);
inline constexpr ErrCode kErrAppImportFailed = App_Error(2003u);
inline constexpr ErrCode kErrAppCertificateNotFound = App_Error(2004u);
inline constexpr ErrCode kErrAppCertificatePassword = App_Error(2005u);
inline constexpr ErrCode kErrAppCertificateInvalid = App_Error(2006u);
// The signer's certificate cannot make a signature that a verifier accepts.
inline constexpr ErrCode kErrAppCertificateExpired = App_Error(2024u);
inline constexpr ErrCode kErrAppCertificateNotYetValid = App_Error(2025u);
inline constexpr ErrCode kErrAppCertificateNotForSigning = App_Error(2026u);
// A certificate file opens with its password but holds no private key for its certificates.
inline constexpr ErrCode kErrAppCertificateWithoutKey = App_Error(2027u);
// A certificate file opens with its password, but the system cannot import the key that it holds.
inline constexpr ErrCode kErrAppCertificateEcKey = App_Error(2028u);
inline constexpr ErrCode kErrAppCertificateEdwardsKey = App_Error(2029u);
inline constexpr ErrCode kErrAppCertificateKeyNotImported = App_Error(2035u);
// A certificate file fails its integrity check with the right password, or does not read whole.
inline constexpr ErrCode kErrAppCertificateDamaged = App_Error(2240u);
// No private key of a certificate file belongs to one of its certificates.
inline constexpr ErrCode kErrAppCertificateKeyMismatch = App_Error(2241u);
// A certificate file holds a private key and no certificate.
inline constexpr ErrCode kErrAppCertificateKeyAlone = App_Error(2242u);
// A certificate file encrypts a part with an algorithm that is not read.
inline constexpr ErrCode kErrAppCertificateProtectionUnknown = App_Error(2243u);
// A text typed in a field of a dialog is no number that the field takes: the dialog stays open.
inline constexpr ErrCode kErrAppTypedTextRefused = App_Error(2244u);
// A certificate file holds several private keys, and the signature uses that of the signer.
inline constexpr ErrCode kWarnAppCertificateKeyChosen = App_Warning(2244u);
// A right's key written as No grants nothing less, since another key set to Yes grants its rights.
inline constexpr ErrCode kWarnAppRightOverridden = App_Warning(2246u);
// A certificate of the signer's chain does not verify against its issuer and is not carried.
inline constexpr ErrCode kWarnAppIssuerNotCarried = App_Warning(2245u);
inline constexpr ErrCode kErrAppSignaturePage = App_Error(2007u);
// An output's name is that of a device, and no number put after its device name could help, since
// a name macro gives that part.
inline constexpr ErrCode kErrAppDeviceName = App_Error(2118u);
// A file to be read (an options file, a list file, a certificate file) is named like a device,
// which the system would read in its place.
inline constexpr ErrCode kErrAppDeviceToRead = App_Error(2119u);
// The signature's box has nothing in common with its page.
inline constexpr ErrCode kErrAppSignatureOffPage = App_Error(2117u);
inline constexpr ErrCode kErrAppNoHelpFile = App_Error(2008u);
// A source withholds a right that the job needs, and its owner password was not given.
inline constexpr ErrCode kErrAppCopyingWithheld = App_Error(2009u);
inline constexpr ErrCode kErrAppChangingWithheld = App_Error(2010u);
inline constexpr ErrCode kErrAppAssemblingWithheld = App_Error(2011u);
inline constexpr ErrCode kErrAppAnnotatingWithheld = App_Error(2012u);
inline constexpr ErrCode kErrAppProtectionWithheld = App_Error(2013u);
// The pages of a source that withholds a right would go into a file with pages of other files,
// which cannot keep its protection.
inline constexpr ErrCode kErrAppMergingWithheld = App_Error(2017u);
// A page to be laid over others as a watermark takes none of its file's protection, and its file
// withholds a right.
inline constexpr ErrCode kErrAppOverlayCopyingWithheld = App_Error(2018u);
inline constexpr ErrCode kErrAppOverlayChangingWithheld = App_Error(2019u);
inline constexpr ErrCode kErrAppOverlayAssemblingWithheld = App_Error(2020u);
inline constexpr ErrCode kErrAppOverlayAnnotatingWithheld = App_Error(2021u);
inline constexpr ErrCode kErrAppOverlayPrintingWithheld = App_Error(2022u);
inline constexpr ErrCode kErrAppOverlayFormsWithheld = App_Error(2023u);
// The margins, the columns or the size of the letters leave no room on a new page.
inline constexpr ErrCode kErrAppNoRoomOnPage = App_Error(2014u);
// The one answer for a source that was written over since the run first read it.
inline constexpr ErrCode kErrAppInputChanged = kErrFileChanged;
// None of the page ranges to be numbered lies in a document, which is written without numbers.
inline constexpr ErrCode kWarnAppNoPageToNumber = App_Warning(2031u);
// Only the pages of the ranges are to be numbered, and the ranges text is empty.
inline constexpr ErrCode kWarnAppNoRangesToNumber = App_Warning(2030u);
// The page that a watermark takes lies past the end of its file.
inline constexpr ErrCode kErrAppWatermarkPageMissing = App_Error(2032u);
// A source's page range names pages that its file, read again, no longer holds.
inline constexpr ErrCode kErrAppRangePastEnd = App_Error(2050u);
// A password to be written holds a character that a PDF password cannot hold.
inline constexpr ErrCode kErrAppUserPasswordCharacter = App_Error(2070u);
inline constexpr ErrCode kErrAppOwnerPasswordCharacter = App_Error(2071u);
// A password to be written reads as UTF-8 taken one byte a character.
inline constexpr ErrCode kErrAppUserPasswordMisread = App_Error(2072u);
inline constexpr ErrCode kErrAppOwnerPasswordMisread = App_Error(2073u);
// A password to be written is longer than the part of it that the protection reads.
inline constexpr ErrCode kErrAppUserPasswordTooLong = App_Error(2074u);
inline constexpr ErrCode kErrAppOwnerPasswordTooLong = App_Error(2075u);
// The password to open a file to be written is its owner password as well.
inline constexpr ErrCode kErrAppPasswordsAlike = App_Error(2076u);
// A file of pictures reached the largest size that its format holds, and those that were to
// follow are not in it.
inline constexpr ErrCode kWarnAppPicturesLeftOut = App_Warning(2080u);
// A source holds a signature, which the file written anew no longer keeps valid.
inline constexpr ErrCode kWarnAppSignatureBroken = App_Warning(2081u);
// A text file holds bytes that do not decode in its encoding, and each is set as U+FFFD.
inline constexpr ErrCode kWarnAppUndecodedText = App_Warning(2082u);
// The version asked for is below the one that a feature of the file needs, and was raised to it;
// the details name the feature and the version.
inline constexpr ErrCode kWarnAppVersionRaised = App_Warning(2084u);
// A text to be drawn holds a "<...>" that names none of its macros, and is drawn as it stands.
inline constexpr ErrCode kWarnAppUnknownMacro = App_Warning(2085u);
// Page ranges to be numbered lie past the last page of a document, which is numbered without them.
inline constexpr ErrCode kWarnAppNumberedPagesPastEnd = App_Warning(2086u);
// The page to be signed lies past the last page of a document, whose last page is signed.
inline constexpr ErrCode kWarnAppSignaturePastEnd = App_Warning(2087u);
// A source of picture extraction draws no picture on the pages taken, so no file is made of it.
inline constexpr ErrCode kWarnAppNoPictures = App_Warning(2090u);
// What a run from the command line cannot do, having none of the wizard's pages, and what it does
// instead.
inline constexpr ErrCode kWarnAppNoLinkRules = App_Warning(2091u);
inline constexpr ErrCode kErrAppScanningInWizard = App_Error(2092u);
inline constexpr ErrCode kWarnAppBookmarksAsRead = App_Warning(2093u);
inline constexpr ErrCode kWarnAppEveryPageTaken = App_Warning(2094u);
inline constexpr ErrCode kWarnAppNoRangesToGroup = App_Warning(2095u);
inline constexpr ErrCode kWarnAppNotRegrouped = App_Warning(2096u);
inline constexpr ErrCode kWarnAppNothingScanned = App_Warning(2097u);
inline constexpr ErrCode kWarnAppPicturesNotRegrouped = App_Warning(2098u);
// A file that was there before the run is kept, as the user answered, and the run's file of that
// name is written under another; the subject is the kept file.
inline constexpr ErrCode kWarnAppKeptExisting = App_Warning(2160u);
// A file of the run was saved, as the user answered, under the name that another file of the run
// would have had, which is written under another; the subject is the name that it would have had.
inline constexpr ErrCode kWarnAppNameTakenInRun = App_Warning(2161u);
// The version asked for is below that of the source whose protection a file keeps, and was
// raised to it.
inline constexpr ErrCode kWarnAppVersionOfSource = App_Warning(2088u);
// A place of a source's page tree that holds no page; the subject names the page.
inline constexpr ErrCode kWarnAppPageUnread = App_Warning(2140u);
// A page's content names a stream that its file does not hold, which is left out.
inline constexpr ErrCode kWarnAppContentMissing = App_Warning(2141u);
// DOC was asked for without Microsoft Word, and the file holds RTF under the .doc name.
inline constexpr ErrCode kWarnAppDocWithoutWord = App_Warning(2099u);
// The code page of plain text lacks characters of a file, each written as "?"; the subject names
// the file, the details the code page and the characters.
inline constexpr ErrCode kWarnAppCharactersLost = App_Warning(2100u);
// A page has no MediaBox, and is read as a page of Letter size.
inline constexpr ErrCode kWarnAppNoMediaBox = App_Warning(2101u);
// The page that a watermark shows holds annotations, which the watermark leaves behind.
inline constexpr ErrCode kWarnAppWatermarkAnnotationsLeftOut = App_Warning(2142u);
// A written file's text holds characters that no installed font has, drawn as empty boxes.
inline constexpr ErrCode kWarnAppUnshownCharacters = App_Warning(2168u);
// Lines of a text file hold zero bytes or other controls, which no text holds.
inline constexpr ErrCode kWarnAppControlCharacters = App_Warning(2170u);
// Lines of a text file read in the code page or as UTF-8 read as well as UTF-16 of one script
// without its byte-order mark, which its bytes do not decide.
inline constexpr ErrCode kWarnAppPossiblyUtf16 = App_Warning(2174u);
// What a signature of a run from the command line lacks: the wizard's global signature, a stored
// certificate, which only the wizard chooses, a certificate file.
inline constexpr ErrCode kErrAppGlobalSignatureInRun = App_Error(2181u);
inline constexpr ErrCode kErrAppNoStoredCertificate = App_Error(2182u);
inline constexpr ErrCode kErrAppNoCertificateFile = App_Error(2183u);
// The output's folder runs through a file, in which no folder can be made.
inline constexpr ErrCode kErrAppFolderIsFile = App_Error(2180u);
// A file given as a text file is a PDF document, or holds nothing but controls.
inline constexpr ErrCode kErrAppNotText = App_Error(2171u);
// A PDF document given as an options file or a list of files.
inline constexpr ErrCode kErrAppPdfAsOptions = App_Error(2172u);
inline constexpr ErrCode kErrAppPdfAsList = App_Error(2173u);
// A paragraph's first-line indent, in points or in spaces, is as wide as a column or wider, and no
// line is indented.
inline constexpr ErrCode kWarnAppIndentDropped = App_Warning(2184u);
// A font's face is not installed, and the system draws the text in another.
inline constexpr ErrCode kWarnAppFontNotInstalled = App_Warning(2169u);
// A picture or page watermark names no file.
inline constexpr ErrCode kErrAppNoWatermarkFile = App_Error(2033u);
// JPEG 2000 compression is asked for in a PDF version before 1.5.
inline constexpr ErrCode kErrAppJpeg2000Version = App_Error(2034u);
// The JPEG quality is below 0 or above 100.
inline constexpr ErrCode kErrAppJpegQualityRange = App_Error(2185u);
// A setting holds a value that its rule refuses, as an options file's key would be refused: typed
// in a field, or kept in the registry by an earlier run. The details name the setting and why.
inline constexpr ErrCode kErrAppSettingRefused = App_Error(2186u);
// The registry holds a value for a setting that cannot be read as the setting's kind. The details
// name the setting and why.
inline constexpr ErrCode kErrAppKeptSettingUnread = App_Error(2187u);
