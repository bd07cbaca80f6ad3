#pragma once

#include "imaging/codecs/tiff/container/tiff_directory.h"
#include "imaging/core/codec.h"

struct TiffTextField {
  uint32_t property;
  TiffTag tag;
  WStringView label;
};

// In the order in which users see them.
inline constexpr TiffTextField kTiffTextFields[] = {
    {kPropTitle, TiffTag::kDocumentName, W("Title")},
    {kPropDescription, TiffTag::kImageDescription, W("Description")},
    {kPropSoftware, TiffTag::kSoftware, W("Software")},
    {kPropCreationTime, TiffTag::kDateTime, W("Creation Time")},
    {kPropAuthor, TiffTag::kArtist, W("Author")},
    {kPropCopyright, TiffTag::kCopyright, W("Copyright")},
    {kPropHostComputer, TiffTag::kHostComputer, W("HostComputer")},
    {kPropMake, TiffTag::kMake, W("Make")},
    {kPropModel, TiffTag::kModel, W("Model")},
};

// Fills the size, the pixel type, the palette and the properties.
ErrCode Tiff_GetPageInfo(const CTiffDirectory& directory, CodecPageInfo* page);
// What turns the decoded rows into the picture: inversion and orientation.
void Tiff_AddFixUps(const CTiffDirectory& directory, ConvertRequests* fix_ups);
