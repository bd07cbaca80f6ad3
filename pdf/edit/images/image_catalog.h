#pragma once

#include <map>

#include "pdf/edit/images/placement_scanner.h"

class CPdfDocument;

// The images of a document, numbered as they are met, and where the pages draw them.
class CImageCatalog {
 public:
  explicit CImageCatalog(std::vector<CPdfIndirectObject*> pages);

  // Scans the page unless its list is there; kWarnEditNoImages when that scan found none, and
  // kWarnEditInlinePicturesOnly when the page draws pictures only inline. A
  // content stream or a form that cannot be decoded fails the scan, which still lists the images
  // of the rest.
  ErrCode GetPlacements(size_t page, std::span<const ImagePlacement>* placements);
  void ReleasePage(size_t page) { placements_.erase(page); }
  ErrCode GetImage(int32_t id, ImagePagePtr* image) const;
  ErrCode OpenImageRows(int32_t id, PdfImageRowsDone done, ImagePagePtr* image) const;
  ErrCode DescribeImage(int32_t id, uint32_t* width, uint32_t* height, PagePixelType* pixels) const;
  ErrCode GetObjectNumber(int32_t id, uint32_t* number) const;
  // Of an image object of the document that no page scanned so far may have met.
  ErrCode FindByObjectNumber(CPdfDocument& pdf, uint32_t number, int32_t* id);

 private:
  int32_t AddImage(CPdfIndirectObject* image);
  ErrCode ScanPage(CPdfIndirectObject* page, std::vector<ImagePlacement>* placements);

  std::vector<CPdfIndirectObject*> pages_;
  std::vector<CPdfIndirectObject*> images_;
  std::unordered_map<CPdfIndirectObject*, int32_t> ids_;
  std::map<size_t, std::vector<ImagePlacement>> placements_;
  CFormRunner forms_;
};
