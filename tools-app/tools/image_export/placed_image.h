#pragma once

#include "pdf/edit/pdfe_extract.h"

// One drawing of an image on a page.
struct PlacedImage {
  int32_t id = -1;
  PlacementMatrix matrix = kIdentityPlacement;
};

// In the order of drawing; none for a page that cannot be read.
std::vector<PlacedImage> Tool_ListPlacedImages(CPdfEditDocument* document, uint32_t page);
// With `as_on_page` the picture is mirrored or turned as its matrix shows it.
ErrCode Tool_DecodePlacedImage(CPdfEditDocument* document, const PlacedImage& placed,
                               bool as_on_page, ImagePagePtr* image);
