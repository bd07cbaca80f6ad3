#pragma once

#include <unordered_set>

#include "imaging/codecs/iqv_image.h"
#include "tools-app/tools/image_export/run_picture_cache.h"
#include "tools-app/tools/pipeline/pdf_input_tool.h"

// The values of "Extraction.Images.Mode": what makes one file.
enum class ImageExportGrouping { kImage = 0, kPage = 1, kDocument = 2, kAll = 3, kCustom = 4 };

// Writes the pictures of PDF files as image files. They are decoded only when they are written.
class CImagesFromPdfTool final : public CPdfInputTool {
 public:
  CImagesFromPdfTool();

  size_t GetTargetCount() const override { return groups_.size(); }
  size_t ImagesFound() const { return found_.size(); }

 protected:
  uint32_t RightsNeeded(bool /*is_interactive*/) const override { return kPdfRightCopy; }
  bool GathersSources() const override {
    return Settings().GetInt<ImageExportGrouping>(kKeyExtractionImagesMode) ==
           ImageExportGrouping::kAll;
  }
  void WarnUnattended(CStageListener& listener) override;
  bool Open(CStageListener& listener) override;
  bool Process(CStageListener& listener) override;
  bool Save(CStageListener& listener) override;

 private:
  struct FoundImage {
    std::weak_ptr<CDocumentItem> source;
    size_t source_index;
    uint32_t page;
    PlacedImage placed;   // its id is that of the file as it was opened when it was found
    uint32_t object = 0;  // the number of the picture's object, by which it is found again
    RunPictureKey Key() const;
  };
  using Group = std::vector<const FoundImage*>;
  // Where the pictures of a group are taken from next.
  struct GroupCursor {
    bool as_on_pages = false;
    bool reports = true;  // of the pictures that fail or are damaged
    // Whether the file takes each picture before the next, so that a source whose pictures are
    // taken may be let go of; else only before the file's first picture.
    bool takes_each = false;
    size_t next = 0;
    const FoundImage* last = nullptr;  // taken
  };

  bool CollectImages(CStageListener& listener, CDocumentItem& document, size_t source_index,
                     CStageProgress* pages);
  // The next picture of the group that can be decoded, with the format's properties, or null after
  // the last. Those that cannot are left out, and named with their page.
  ErrCode TakePicture(CStageListener& listener, const Group& group, GroupCursor* cursor,
                      const CImagePage* format, ImagePagePtr* picture);
  // The source of the picture open, and the picture's id in it. The source that a run took its
  // pictures from before is let go of, where the file being written holds none of them.
  ErrCode ReachPicture(CStageListener& listener, CDocumentItem& source, const FoundImage& found,
                       bool may_let_go, CPdfEditDocument** document, PlacedImage* placed);
  // A source whose pictures were found is let go of, unless one of them cannot be found again.
  void LetGo(CStageListener& listener, CDocumentItem* source);
  // Names the file and the page of a picture that could not be decoded, or that is damaged.
  void ReportPicture(CStageListener& listener, const FoundImage& found, ErrCode code);
  // Tells of a file that was written, and kept, with a warning from its format.
  void ReportWritten(CStageListener& listener, const Group& group, const GroupCursor& cursor,
                     ErrCode warning, const WString& path);

  std::vector<FoundImage> found_;
  // Those that stay open for the run: some of their pictures have no number to be found again by.
  std::unordered_set<const CDocumentItem*> kept_open_;
  // In the save, those that did not open again.
  std::unordered_set<const CDocumentItem*> refused_;
  CDocumentItem* open_source_ = nullptr;  // in the save, the one that the pictures came from last
  std::vector<Group> groups_;
  CRunPictureCache pictures_;
};
