#pragma once

#include <functional>

#include "pdf/edit/content/content_reader.h"
#include "pdf/edit/content/form_runner.h"
#include "pdf/edit/pdfe_extract.h"
#include "pdf/objects/color/color_cache.h"

struct ImagePlacement {
  PlacementMatrix matrix;  // from the unit square to the page as it is shown
  int32_t id;
};

// Follows the matrix through a page's content, the forms it draws and the appearances of its
// annotations, and notes it at every picture.
class CPlacementScanner {
 public:
  // Gives the id of a picture object.
  using AddImage = std::function<int32_t(CPdfIndirectObject*)>;

  CPlacementScanner(CFormRunner& forms, AddImage add_image, CPdfDictionary* page_resources,
                    std::vector<ImagePlacement>* placements)
      : forms_(forms),
        add_image_(std::move(add_image)),
        page_resources_(page_resources),
        placements_(placements) {}

  // `matrix` maps the content's own space onto the page as it is shown.
  void Scan(ByteSpan content, CPdfDictionary* resources, CPdfMatrix matrix);
  // The annotations as a viewer shows them over the page, which `rotation` turns.
  void ScanAnnotations(const CPdfDictionary& page, const CPdfMatrix& rotation);

  // kWarnEditLeftOut once the page has drawn more pictures than are kept.
  ErrCode LeftOut() const;
  // Inline pictures are not extracted; a page that draws nothing else says so.
  bool DrawsOnlyInlinePictures() const { return inline_pictures_ != 0 && placements_->empty(); }

 private:
  void Paint(CPdfIndirectObject* object, CPdfMatrix matrix);
  void RunForm(CPdfIndirectObject* object, CPdfMatrix matrix, FormStreams streams);

  CFormRunner& forms_;
  AddImage add_image_;
  CPdfDictionary* page_resources_;
  std::vector<ImagePlacement>* placements_;
  // For the colour spaces that inline pictures name, which tell how long their data is.
  CPdfColorCache colors_;
  bool is_full_ = false;
  size_t inline_pictures_ = 0;
};
