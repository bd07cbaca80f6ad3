#pragma once

#include <functional>
#include <span>

#include "pdf/edit/pdfe.h"
#include "tools-app/tools/pipeline/document_ops.h"

// Whether the sources are one file, opened once or more: their pages keep its protection.
bool Tool_AreOneFile(std::span<CDocumentItem* const> sources);

// Whether a run lets go of the source's file once its part of the run is done, so that a batch
// holds few files open, whatever its size; a later step opens it again (Reopen). The window keeps
// open the sources whose pages it shows from the file: the pictures of their pages, or their
// bookmarks.
bool Tool_LetsGoOfSource(const CDocumentItem& source, const CStageListener& listener);

// A document of the engine that edits existing files.
class CPdfDocumentOps final : public CDocumentOps {
 public:
  CPdfDocumentOps(CDocumentItem& item, CStageListener& listener);
  ~CPdfDocumentOps() override;

  // Opens the item's file with its known password, or asks for one.
  ErrCode OpenDocument();
  // Keeps a digest of the whole file, for a source on which edits are to rest.
  void DigestContent();
  // Lets go of the file of a source that a later stage opens again, and keeps what was read of it
  // for that opening, where the file is then unchanged, if its objects fit in `room`, which they
  // then take up.
  void LetGoOfFile(size_t* room);
  // The objects of the file that what LetGoOfFile kept holds.
  size_t KeptObjects() const;
  // Opens again the file of a source that the run let go of, where it did, and finds the outline
  // items of the bookmarks read of it, which keep what the bookmarks cannot hold, such as actions.
  ErrCode Reopen();
  // PdfRights that the job needs of the open document. Where it withholds one, the owner password
  // is asked for; without it the job is refused, for the right that is named.
  ErrCode GrantRights(uint32_t rights);
  // A file of its pages and those of other files cannot keep its protection: where it withholds a
  // right, merging them takes the owner password.
  ErrCode GrantMerging();
  // The rights that a signature needs: adding a signature field and its annotation.
  ErrCode GrantSigning();
  // Whether the open document withholds a right that its permissions can grant.
  bool WithholdsRights() const;
  // The PdfRights that writing the item's settings, and with `with_pages` its pages, needs, as
  // the standard counts them: the document's information, its viewer settings and the sizes of
  // its pages are changes; turned pages and new thumbnails are assembling.
  // `jobs` says what needs each right, for its refusal.
  struct RightJobs {
    WStringView changing;
    WStringView assembling;
  };
  ErrCode RightsToWrite(bool with_pages, uint32_t* rights, RightJobs* jobs) const;
  // Whether the save would take the source's protection off, or put another on.
  bool ChangesSecurity() const;
  // Into the item's options, and a copy into `options_as_read`.
  ErrCode ReadSettings();
  ErrCode ReadStructure();
  // Names what reading the pages left out of the source.
  ErrCode WarnOfUnreadParts();
  ErrCode ReadBookmarks();

  // These write only what differs from the file.
  ErrCode WriteSettings();
  ErrCode SaveStructure();
  ErrCode SaveBookmarks();
  // Only a cancel fails it: whatever cannot be optimised stays as it is.
  ErrCode Optimize();
  // Draws each page of that file over the page of the same number, where its node has children.
  ErrCode StampPages(WStringView path);

  ErrCode Create() override { return Create({}); }
  // Builds a file of the pages of the item's page list; `done` is called for each source once all
  // the pages that the file takes of it are in, in the order of the last of them, while it is
  // open.
  using SourceDone = std::function<ErrCode(CDocumentItem& source)>;
  // `given_up` tells a source that `done` lets go of: its last pages are handed to the file rather
  // than copied, and `done` reads no more of it than its bookmarks.
  using SourceTest = std::function<bool(CDocumentItem& source)>;
  ErrCode Create(const SourceDone& done, const SourceTest& given_up = {});
  void Release() override;
  ErrCode AddWatermark(CWatermarkItem& watermark) override;
  ErrCode Sign(const CSignatureSettings& signature) override;
  ErrCode Save(const WString& path, FileDisposition disposition) override;

 private:
  CPdfEditDocument* Document() const { return item_.edit_document.get(); }
  ErrCode CreateEngineDocument();
  // Whether the file is the one that was read; `opened`: the engine holds it.
  ErrCode EnterPassword();
  ErrCode EnterOwnerPassword(ErrCode refusal, WStringView reason);
  ErrCode BuildPages(const SourceDone& done, const SourceTest& given_up);
  // The one source whose protection the new file keeps, if any; a file that cannot keep it is
  // refused.
  ErrCode FindKeptSource(CDocumentItem** kept);
  // Writes the settings into a file that keeps the source's protection, with the rights that
  // they need of it.
  ErrCode WriteSettingsOf(CDocumentItem& source);
  // Raises the version of the next save to that of the source whose protection it keeps, saying
  // so.
  ErrCode KeepVersionOf(CPdfEditDocument* source);
  ErrCode AddPageWatermark(const CWatermarkItem& watermark);
  ErrCode OverlayPage(const CWatermarkItem& watermark, uint32_t count);
};
