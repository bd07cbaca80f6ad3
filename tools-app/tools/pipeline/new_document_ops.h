#pragma once

#include <unordered_map>

#include "tools-app/model/records/text_settings.h"
#include "tools-app/tools/pipeline/document_ops.h"

class CDrawingItem;
class CImagePageItem;
class CPageNode;
class CTextSource;

// A document of the engine that writes new files, drawn from the children of the item's pages.
class CNewDocumentOps final : public CDocumentOps {
 public:
  // Told of a picture that cannot be loaded. The document is built without it, and without a page
  // that has no other picture; with no page left, Create answers kWarnNothingWritten. Told too,
  // with a warning, of a picture that goes in as far as it could be read; the subject names the
  // page of a file of several.
  using MissingImageHandler = std::function<void(ErrCode, WStringView subject)>;

  CNewDocumentOps(CDocumentItem& item, CStageListener& listener,
                  MissingImageHandler on_missing_image = {})
      : CDocumentOps(item, listener), on_missing_image_(std::move(on_missing_image)) {}

  ErrCode Create() override { return CreateWith(item_.options); }
  ErrCode CreateWith(const CDocumentOptions& options);
  void Release() override;
  // Not for a watermark that is a PDF page.
  ErrCode AddWatermark(CWatermarkItem& watermark) override;
  ErrCode Sign(const CSignatureSettings& signature) override;
  ErrCode Save(const WString& path, FileDisposition disposition) override;
  // Notes on the item the characters drawn so far that no installed font could show.
  void KeepUnshownCharacters();

 private:
  CPdfWriterDocument* Document() const { return item_.writer_document.get(); }
  ErrCode AddPage(CPageNode& page, bool* left_out);
  ErrCode LoadImages(CPageNode& page, bool* left_out);
  // Its pictures are loaded beforehand.
  ErrCode DrawItem(CPdfWriterPage* page, CItemNode& item);
  ErrCode AddImage(CImagePageItem& image, const CPdfWriterMatrix& placement);
  // Adds a picture whose rows its file gives in order, read from there as they are coded; `added`
  // stays false where the page is to be decoded whole.
  ErrCode AddImageRows(CImagePageItem& image, const CPdfWriterMatrix& placement, bool* added);
  void ReportPicture(CImagePageItem& image, ErrCode result);
  ErrCode RowsStillRead();
  ErrCode DrawTextItem(CPdfWriterPage* page, CTextSource& block);

  MissingImageHandler on_missing_image_;
  // The writer's number of each picture in this document. The pictures belong to the inputs and
  // outlive it, so a number kept on them would name an object of an earlier document.
  std::unordered_map<const CImagePageItem*, uint32_t> images_;
  // The files of the pictures whose rows are read again as the document is written.
  std::vector<WString> files_read_;
};

// Makes the style current on the page, and gives what the writer needs to set or measure its text.
ErrCode Tool_SelectTextStyle(CPdfWriterPage* page, const TextStyleValues& style, int font_id,
                             TextBoxRecord* record);

// For a font's face that is not installed, what says so and names the face drawn instead; else
// empty.
WString Tool_DescribeMissingFont(WStringView face);
