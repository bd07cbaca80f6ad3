#pragma once

#include <map>

#include "imaging/core/iqv_page.h"
#include "tools-app/tools/image_export/placed_image.h"

// The pictures of one page of a document, each decoded once however often the page draws it.
// Asking for another page lets go of the last one's.
class CPagePictureCache {
 public:
  // A copy of the picture, which `as_on_page` mirrors or turns as its matrix shows it, with the
  // decoder's warning.
  ErrCode Decode(CPdfEditDocument* document, uint32_t page, const PlacedImage& placed,
                 bool as_on_page, ImagePagePtr* image);

 private:
  struct Decoded {
    ErrCode result = kOk;
    ImagePagePtr picture;
  };

  CPdfEditDocument* document_ = nullptr;
  uint32_t page_ = 0;
  std::map<int32_t, Decoded> pictures_;
};
