#pragma once

#include "pdf/edit/pdfe_extract.h"

// One drawing of an image on a page.
struct PlacedImage {
  int32_t id = -1;
  PlacementMatrix matrix = kIdentityPlacement;
  // Another cell of the tiling pattern of the drawing before it.
  bool is_repeat = false;
};

// In the order of drawing; none for a page that cannot be read. Of a page with a content stream
// that cannot be decoded, those of the others, with that stream's failure in `lost`.
std::vector<PlacedImage> Tool_ListPlacedImages(CPdfEditDocument* document, uint32_t page,
                                               ErrCode* lost = nullptr);
// Whether the matrix shows the picture neither mirrored nor turned.
bool Tool_IsPlacedUpright(const PlacedImage& placed);
// The size and pixels of the picture as it will be taken, turned or not, before it is decoded.
ErrCode Tool_GetPlacedImageShape(CPdfEditDocument* document, const PlacedImage& placed,
                                 bool as_on_page, int32_t* width, int32_t* height,
                                 PagePixelType* pixels);
// Mirrors or turns the picture as its matrix shows it.
ErrCode Tool_OrientPlacedImage(const PlacedImage& placed, CImagePage* image);
