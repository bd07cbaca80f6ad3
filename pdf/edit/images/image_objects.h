#pragma once

#include "imaging/core/iqv_types.h"

class CPdfDocument;
class CPdfIndirectObject;

// From an image XObject or a thumbnail. Soft masks and mask streams are not applied. Data that ends
// early leaves white rows and gives kWarnEditPartialImage.
ErrCode Edt_DecodeImage(CPdfIndirectObject* object, ImagePagePtr* image);

// Stores a picture as a new image XObject; the picture itself may be converted for that.
ErrCode Edt_WriteImage(CPdfDocument& document, CImagePage* image, CPdfIndirectObject** object);
