#pragma once

#include "base/error.h"

constexpr ErrCode App_Error(auto code) { return Err_Make(ErrFacilityId::kApplication, code); }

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
inline constexpr ErrCode kErrAppSignaturePage = App_Error(2007u);
// An output's name is that of a device, and no number put after its device name could help, since
// a name macro gives that part.
inline constexpr ErrCode kErrAppDeviceName = App_Error(2118u);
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
inline constexpr ErrCode kErrAppInputChanged = App_Error(2015u);
// None of the page ranges to be numbered lies in a document, which is written without numbers.
inline constexpr ErrCode kWarnAppNoPageToNumber =
    Err_Make(ErrFacilityId::kApplication, 2031u, ErrSeverity::kWarning);
// Only the pages of the ranges are to be numbered, and the ranges text is empty.
inline constexpr ErrCode kWarnAppNoRangesToNumber =
    Err_Make(ErrFacilityId::kApplication, 2030u, ErrSeverity::kWarning);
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
// A file of pictures reached the largest size that its format holds, and those that were to
// follow are not in it.
inline constexpr ErrCode kWarnAppPicturesLeftOut =
    Err_Make(ErrFacilityId::kApplication, 2080u, ErrSeverity::kWarning);
// A source holds a signature, which the file written anew no longer keeps valid.
inline constexpr ErrCode kWarnAppSignatureBroken =
    Err_Make(ErrFacilityId::kApplication, 2081u, ErrSeverity::kWarning);
// A text file holds bytes that do not decode in its encoding, and each is set as U+FFFD.
inline constexpr ErrCode kWarnAppUndecodedText =
    Err_Make(ErrFacilityId::kApplication, 2082u, ErrSeverity::kWarning);
// The version asked for is below the one that a feature of the file needs, and was raised to it;
// the details name the feature and the version.
inline constexpr ErrCode kWarnAppVersionRaised =
    Err_Make(ErrFacilityId::kApplication, 2084u, ErrSeverity::kWarning);
// A text to be drawn holds a "<...>" that names none of its macros, and is drawn as it stands.
inline constexpr ErrCode kWarnAppUnknownMacro =
    Err_Make(ErrFacilityId::kApplication, 2085u, ErrSeverity::kWarning);
// Page ranges to be numbered lie past the last page of a document, which is numbered without them.
inline constexpr ErrCode kWarnAppNumberedPagesPastEnd =
    Err_Make(ErrFacilityId::kApplication, 2086u, ErrSeverity::kWarning);
// The page to be signed lies past the last page of a document, whose last page is signed.
inline constexpr ErrCode kWarnAppSignaturePastEnd =
    Err_Make(ErrFacilityId::kApplication, 2087u, ErrSeverity::kWarning);
// A source of picture extraction draws no picture on the pages taken, so no file is made of it.
inline constexpr ErrCode kWarnAppNoPictures =
    Err_Make(ErrFacilityId::kApplication, 2090u, ErrSeverity::kWarning);
// What a run from the command line cannot do, having none of the wizard's pages, and what it does
// instead.
inline constexpr ErrCode kWarnAppNoLinkRules =
    Err_Make(ErrFacilityId::kApplication, 2091u, ErrSeverity::kWarning);
inline constexpr ErrCode kErrAppScanningInWizard = App_Error(2092u);
inline constexpr ErrCode kWarnAppBookmarksAsRead =
    Err_Make(ErrFacilityId::kApplication, 2093u, ErrSeverity::kWarning);
inline constexpr ErrCode kWarnAppEveryPageTaken =
    Err_Make(ErrFacilityId::kApplication, 2094u, ErrSeverity::kWarning);
inline constexpr ErrCode kWarnAppNoRangesToGroup =
    Err_Make(ErrFacilityId::kApplication, 2095u, ErrSeverity::kWarning);
inline constexpr ErrCode kWarnAppNotRegrouped =
    Err_Make(ErrFacilityId::kApplication, 2096u, ErrSeverity::kWarning);
inline constexpr ErrCode kWarnAppNothingScanned =
    Err_Make(ErrFacilityId::kApplication, 2097u, ErrSeverity::kWarning);
inline constexpr ErrCode kWarnAppPicturesNotRegrouped =
    Err_Make(ErrFacilityId::kApplication, 2098u, ErrSeverity::kWarning);
// A file that was there before the run is kept, as the user answered, and the run's file of that
// name is written under another; the subject is the kept file.
inline constexpr ErrCode kWarnAppKeptExisting =
    Err_Make(ErrFacilityId::kApplication, 2160u, ErrSeverity::kWarning);
// The version asked for is below that of the source whose protection a file keeps, and was
// raised to it.
inline constexpr ErrCode kWarnAppVersionOfSource =
    Err_Make(ErrFacilityId::kApplication, 2088u, ErrSeverity::kWarning);
// A place of a source's page tree that holds no page; the subject names the page.
inline constexpr ErrCode kWarnAppPageUnread =
    Err_Make(ErrFacilityId::kApplication, 2140u, ErrSeverity::kWarning);
// A page's content names a stream that its file does not hold, which is left out.
inline constexpr ErrCode kWarnAppContentMissing =
    Err_Make(ErrFacilityId::kApplication, 2141u, ErrSeverity::kWarning);
// DOC was asked for without Microsoft Word, and the file holds RTF under the .doc name.
inline constexpr ErrCode kWarnAppDocWithoutWord =
    Err_Make(ErrFacilityId::kApplication, 2099u, ErrSeverity::kWarning);
// The code page of plain text lacks characters of a file, each written as "?"; the subject names
// the file, the details the code page and the characters.
inline constexpr ErrCode kWarnAppCharactersLost =
    Err_Make(ErrFacilityId::kApplication, 2100u, ErrSeverity::kWarning);
// A page has no MediaBox, and is read as a page of Letter size.
inline constexpr ErrCode kWarnAppNoMediaBox =
    Err_Make(ErrFacilityId::kApplication, 2101u, ErrSeverity::kWarning);
// The page that a watermark shows holds annotations, which the watermark leaves behind.
inline constexpr ErrCode kWarnAppWatermarkAnnotationsLeftOut =
    Err_Make(ErrFacilityId::kApplication, 2142u, ErrSeverity::kWarning);
// A written file's text holds characters that no installed font has, drawn as empty boxes.
inline constexpr ErrCode kWarnAppUnshownCharacters =
    Err_Make(ErrFacilityId::kApplication, 2168u, ErrSeverity::kWarning);
// Lines of a text file hold zero bytes or other controls, which no text holds.
inline constexpr ErrCode kWarnAppControlCharacters =
    Err_Make(ErrFacilityId::kApplication, 2170u, ErrSeverity::kWarning);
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
// A font's face is not installed, and the system draws the text in another.
inline constexpr ErrCode kWarnAppFontNotInstalled =
    Err_Make(ErrFacilityId::kApplication, 2169u, ErrSeverity::kWarning);
// A picture or page watermark names no file.
inline constexpr ErrCode kErrAppNoWatermarkFile = App_Error(2033u);
// JPEG 2000 compression is asked for in a PDF version before 1.5.
inline constexpr ErrCode kErrAppJpeg2000Version = App_Error(2034u);
