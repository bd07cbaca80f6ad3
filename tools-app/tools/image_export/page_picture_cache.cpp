#include "tools-app/tools/image_export/page_picture_cache.h"

ErrCode CPagePictureCache::Decode(CPdfEditDocument* document, uint32_t page,
                                  const PlacedImage& placed, bool as_on_page, ImagePagePtr* image) {
  if (document != document_ || page != page_) {
    pictures_.clear();
    document_ = document;
    page_ = page;
  }
  auto found = pictures_.find(placed.id);
  if (found == pictures_.end()) {
    Decoded decoded;
    decoded.result = PDFE_GetImage(document, placed.id, &decoded.picture);
    found = pictures_.emplace(placed.id, std::move(decoded)).first;
  }
  RETURN_IF_FAILED(found->second.result);
  RETURN_IF_FAILED(IQV_CopyPage(found->second.picture.get(), image));
  if (as_on_page) RETURN_IF_FAILED(Tool_OrientPlacedImage(placed, image->get()));
  return found->second.result;
}
