#pragma once

#include "pdf/objects/model/indirect_object.h"
#include "pdf/objects/model/matrix.h"

// A short-lived view of a page's dictionary, with what the page inherits from its ancestors.
class CPdfPage {
 public:
  explicit CPdfPage(CPdfDictionary& node) : node_(node) {}

  const CPdfObject& FindInherited(std::string_view key) const;
  // Cut to a multiple of 90, with kWarnPdfValueAdjusted if that changed it.
  ErrCode GetRotate(int* degrees) const;
  CPdfDictionary* GetResources() const { return FindInherited("Resources").AsDictionary(); }

  // Inherited and normalised.
  ErrCode GetBox(std::string_view key, PdfRect* box) const;
  ErrCode GetMediaBox(PdfRect* box) const { return GetBox("MediaBox", box); }
  // The media box when there is no crop box.
  ErrCode GetCropBox(PdfRect* box) const;
  // What the page shows: the crop box cut by the media box, or the media box where the two do
  // not overlap.
  ErrCode GetShownBox(PdfRect* box) const;

  // Objects that have stream data.
  ErrCode GetContents(std::vector<CPdfIndirectObject*>* streams) const;

 private:
  CPdfDictionary& node_;
};

// The node and its ancestors through Parent. A chain that loops ends before the repeat.
std::vector<CPdfDictionary*> Pdf_GetLineage(CPdfDictionary* node);
