#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/crypto/md5.h"
#include "base/crypto/pdf_security.h"
#include "base/io/file_system.h"
#include "base/progress.h"
#include "pdf/edit/pdfe_errors.h"

// Edits existing PDF files. A document is used by one thread at a time; pages count from 0. A null
// document is kErrEditInvalidArgument and one that is not open kErrEditNotRead.

class CPdfEditDocument;

// --- Life ---

ErrCode PDFE_ReleaseDocument(CPdfEditDocument* document);

struct PdfEditDocumentDeleter {
  void operator()(CPdfEditDocument* document) const { PDFE_ReleaseDocument(document); }
};
using PdfEditDocumentPtr = std::unique_ptr<CPdfEditDocument, PdfEditDocumentDeleter>;

// An empty document, to be opened or to be the target of a merge.
ErrCode PDFE_CreateDocument(PdfEditDocumentPtr* document);
ErrCode PDFE_SetProgressCallback(CPdfEditDocument* document, ProgressCallback callback);

// After kErrEditPasswordRequired, call PDFE_SetPassword until it accepts one, then PDFE_FinishOpen.
ErrCode PDFE_OpenFile(CPdfEditDocument* document, WStringView path);
ErrCode PDFE_SetPassword(CPdfEditDocument* document, std::string_view password);
ErrCode PDFE_FinishOpen(CPdfEditDocument* document);
// Closes the source file and keeps what was read of it, for a run that reads many sources before
// it writes them; nothing more is read of the file until PDFE_TakeUpFile.
ErrCode PDFE_LetGoOfFile(CPdfEditDocument* document);
// Opens the source file let go of again. kErrFileChanged unless the run's record of the file tells
// it unchanged since it was read; what was read of it is then of no more use.
ErrCode PDFE_TakeUpFile(CPdfEditDocument* document);
// The objects of the document, read or not: what holding it costs grows with their number.
ErrCode PDFE_GetObjectCount(CPdfEditDocument* document, size_t* count);
// Renames the source file and goes on working on it.
ErrCode PDFE_MoveFile(CPdfEditDocument* document, WStringView new_path);

// --- Saving ---

// An existing file is replaced only when everything was written; with kCreateNew it is never
// replaced (kErrFileExists). The document stays open. After a save over its own source it is open
// on the new file, and all items and objects taken from it are void.
ErrCode PDFE_SaveAs(CPdfEditDocument* document, WStringView path,
                    FileDisposition disposition = FileDisposition::kCreateAlways);
ErrCode PDFE_SaveToMemory(CPdfEditDocument* document, Bytes* content);

// 16 x major + minor. The first is the source's; the second is that of the next save, which uses
// object streams above 0x14.
ErrCode PDFE_GetVersion(CPdfEditDocument* document, int* version);
ErrCode PDFE_SetVersion(CPdfEditDocument* document, int version);

ErrCode PDFE_IsEncrypted(CPdfEditDocument* document, bool* encrypted);
// PdfRights: every one, unless the source was opened without its owner password. Then
// PDFE_SetPassword takes the owner password, and PDFE_FinishOpen grants them all. A save that
// does not keep the source's protection needs them all too.
ErrCode PDFE_GetRights(CPdfEditDocument* document, uint32_t* rights);
// kWarnEditNotEncrypted, with the outputs untouched, for a plain source.
ErrCode PDFE_GetSecurity(CPdfEditDocument* document, int* key_bits, uint32_t* permissions);
// The revision of the standard security handler: 2 knows no assembling of its own, which its
// changing covers. kWarnEditNotEncrypted for a plain source.
ErrCode PDFE_GetSecurityRevision(CPdfEditDocument* document, int* revision);
// The least version, 16 x major + minor, that the source's protection needs: 1.6 for AES, 1.5 for
// crypt filters, 1.4 for longer keys. kWarnEditNotEncrypted for a plain source.
ErrCode PDFE_GetSecurityVersion(CPdfEditDocument* document, int* version);
// Until this is called, a save keeps the source's security.
ErrCode PDFE_SetPasswords(CPdfEditDocument* document, bool encrypt, std::string_view user_password,
                          std::string_view owner_password);
// The next save of `target` is protected as `source` is, with its key and file identifier, so
// that no password is needed and the pages taken from it grant no right that it withholds.
// kWarnEditNotEncrypted, with nothing changed, for a plain source.
ErrCode PDFE_CarrySecurity(CPdfEditDocument* target, CPdfEditDocument* source);
// 40 or 128 bits.
ErrCode PDFE_SetEncryption(CPdfEditDocument* document, int key_bits, uint32_t permissions);

ErrCode PDFE_OptimizeStreams(CPdfEditDocument* document);
// Replaces named destinations with explicit ones and drops their tables.
ErrCode PDFE_OptimizeDestinations(CPdfEditDocument* document);

// --- Document settings; a getter answers a warning for what is not set ---

enum class EditInfoKey {
  kTitle,
  kSubject,
  kAuthor,
  kKeywords,
  kCreator,
  kProducer,
  kCreationDate,
  kModDate
};
enum class EditPageLayout { kSinglePage, kOneColumn, kTwoColumnLeft, kTwoColumnRight };
enum class EditPageMode { kUseNone, kUseOutlines, kUseThumbs, kFullScreen };

enum EditViewerFlags : uint32_t {
  kEditViewerHideToolbar = 0x1,
  kEditViewerHideMenubar = 0x2,
  kEditViewerHideWindowUi = 0x4,
  kEditViewerFitWindow = 0x8,
  kEditViewerCenterWindow = 0x10,
  kEditViewerDisplayDocTitle = 0x20,
  kEditViewerRightToLeft = 0x40,
  // The page mode on leaving full screen.
  kEditViewerExitToOutlines = 0x100,
  kEditViewerExitToThumbs = 0x200,
  kEditViewerExitToLayers = 0x300,
};

ErrCode PDFE_GetInfo(CPdfEditDocument* document, EditInfoKey key, WString* text);
ErrCode PDFE_SetInfo(CPdfEditDocument* document, EditInfoKey key, WStringView text);
// The texts of the document information under keys that EditInfoKey does not name, as a writer
// of the file added them; and one such entry set.
ErrCode PDFE_GetOtherInfo(CPdfEditDocument* document,
                          std::vector<std::pair<std::string, WString>>* entries);
ErrCode PDFE_SetOtherInfo(CPdfEditDocument* document, std::string_view key, WStringView text);
ErrCode PDFE_GetPageLayout(CPdfEditDocument* document, EditPageLayout* layout);
ErrCode PDFE_SetPageLayout(CPdfEditDocument* document, EditPageLayout layout);
ErrCode PDFE_GetPageMode(CPdfEditDocument* document, EditPageMode* mode);
ErrCode PDFE_SetPageMode(CPdfEditDocument* document, EditPageMode mode);
ErrCode PDFE_GetViewerPreferences(CPdfEditDocument* document, uint32_t* flags);
ErrCode PDFE_SetViewerPreferences(CPdfEditDocument* document, uint32_t flags);

// --- Pages ---

enum class EditPageBox { kMedia, kCrop, kBleed, kTrim, kArt };

// In points, with y upwards.
struct EditRect {
  double left = 0, top = 0, right = 0, bottom = 0;
};

enum class EditBorderStyle { kSolid, kDashed, kBeveled, kInset, kUnderline };

struct LinkStyleRecord {
  static constexpr uint32_t kNoColor = 0xFFFFFFFF;

  double opacity = 1;
  uint32_t color = kNoColor;  // 0x00BBGGRR
  uint32_t flags = 0;         // the annotation's F
  double border_width = 1;
  EditBorderStyle border_style = EditBorderStyle::kSolid;
  std::vector<double> dashes;
};

ErrCode PDFE_GetPageCount(CPdfEditDocument* document, uint32_t* count);
// What reading the pages left out, each numbered from 0: the places of the page tree that held no
// page, among the pages, and the pages whose content named streams that do not exist.
ErrCode PDFE_GetUnreadParts(CPdfEditDocument* document, std::vector<uint32_t>* unread_pages,
                            std::vector<uint32_t>* pages_lacking_content);
// The pages whose content stream ended early where the document's edits read it (marks laid on
// them, pages laid over them, streams compressed again), from 0: their content is kept as the
// file holds it. With any, the warning that names such a page, kWarnEditLeftOut.
ErrCode PDFE_GetCutContentPages(CPdfEditDocument* document, std::vector<uint32_t>* pages);
// The same of the other streams that compressing them again found ending early, each kept as the
// file holds it: the pages that draw such a form or picture (or a font or profile), from 0, and the
// numbers in the file of those that no page draws (0 for one made in this run). With any, a
// warning, kWarnEditLeftOut, that names such a page.
ErrCode PDFE_GetCutDrawings(CPdfEditDocument* document, std::vector<uint32_t>* pages,
                            std::vector<uint32_t>* objects);
// What the page tree claims, without visiting the pages.
ErrCode PDFE_CountPages(CPdfEditDocument* document, uint32_t* count);
// kErrEditValueMissing for a box that neither the page nor an ancestor has.
ErrCode PDFE_GetPageBox(CPdfEditDocument* document, uint32_t page, EditPageBox box, EditRect* rect);
ErrCode PDFE_SetPageBox(CPdfEditDocument* document, uint32_t page, EditPageBox box,
                        const EditRect& rect);
ErrCode PDFE_GetPageRotation(CPdfEditDocument* document, uint32_t page, int* degrees);
ErrCode PDFE_SetPageRotation(CPdfEditDocument* document, uint32_t page, int degrees);
ErrCode PDFE_AddLink(CPdfEditDocument* document, uint32_t page, const EditRect& rect,
                     std::string_view uri, const LinkStyleRecord& style);

// --- Pages from other documents ---

struct PageRangeRecord {
  static constexpr uint32_t kAppend = 0xFFFFFFFF;

  uint32_t first = 0;
  uint32_t last = 0;            // inclusive; cut to the source's last page
  uint32_t position = kAppend;  // a page of the target as it is before the call
};

// Copies pages with their links, form fields, threads and layers, but no bookmarks. Uses of one
// page stay together, and links to pages outside the call's ranges are dropped. Fonts and images
// are shared also between calls.
// kGivenUp is for the last merge of a source that is closed right after it: what the pages take
// of it is handed to the target rather than copied, and the source is of no further use but for
// the actions of its bookmarks, which PDFE_InsertOutlineItem may still take into the target.
enum class EditMergeSource { kKept, kGivenUp };
ErrCode PDFE_MergeDocument(CPdfEditDocument* source, CPdfEditDocument* target,
                           std::span<const PageRangeRecord> ranges,
                           EditMergeSource use = EditMergeSource::kKept);

enum EditPlacement : uint32_t {
  kEditPlaceLeft = 0x0,
  kEditPlaceCenter = 0x1,
  kEditPlaceRight = 0x2,
  kEditPlaceFitWidth = 0x3,
  kEditPlaceBottom = 0x00,
  kEditPlaceMiddle = 0x10,
  kEditPlaceTop = 0x20,
  kEditPlaceFitHeight = 0x30,
  kEditPlaceOnTop = 0x100,
  kEditPlaceKeepProportions = 0x200,  // with both fits
  // What the page's content draws, without its annotations: its links, form fields and
  // signatures belong to the file that holds it.
  kEditPlaceContentOnly = 0x400,
};

struct PageOverlayRecord {
  uint32_t target_page = 0;
  uint32_t source_page = 0;
  uint32_t placement = 0;
};

// Draws pages of `source`, with their annotations unless kEditPlaceContentOnly, under or over pages
// of `target`. After a record that fails the others are still placed, and the first failure is the
// result; without one, kWarnEditAnnotationsLeftOut when a page placed content only had any.
ErrCode PDFE_ImportPages(CPdfEditDocument* target, CPdfEditDocument* source,
                         std::span<const PageOverlayRecord> records);
