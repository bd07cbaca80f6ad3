#pragma once

#include "imaging/codecs/iqv_image.h"
#include "tools-app/tools/image_export/run_picture_cache.h"
#include "tools-app/tools/pipeline/pdf_input_tool.h"

// The values of "Extraction.Images.Mode": what makes one file.
enum class ImageExportGrouping { kImage = 0, kPage = 1, kDocument = 2, kAll = 3 };

// Writes the pictures of PDF files as image files. They are decoded only when they are written.
class CImagesFromPdfTool final : public CPdfInputTool {
 public:
  CImagesFromPdfTool();

  size_t GetTargetCount() const override { return groups_.size(); }
  size_t ImagesFound() const { return found_.size(); }

 protected:
  uint32_t RightsNeeded() const override { return kPdfRightCopy; }
  bool Open(CStageListener& listener) override;
  bool Process(CStageListener& listener) override;
  bool Save(CStageListener& listener) override;

 private:
  struct FoundImage {
    std::weak_ptr<CDocumentItem> source;
    size_t source_index;
    uint32_t page;
    PlacedImage placed;
  };
  using Group = std::vector<const FoundImage*>;

  bool CollectImages(CStageListener& listener, CDocumentItem& document, size_t source_index,
                     CStageProgress* pages);
  // Leaves out the images that cannot be decoded, each named with its page, and fails with
  // kErrAppNotReady when that is all of them.
  ErrCode BuildImage(CStageListener& listener, const Group& group, bool as_on_pages,
                     const CImagePage* format, ImagePtr* image);
  // Names the file and the page of a picture that could not be decoded, or that is damaged.
  void ReportPicture(CStageListener& listener, const FoundImage& found, ErrCode code);

  std::vector<FoundImage> found_;
  std::vector<Group> groups_;
  CRunPictureCache pictures_;
};
