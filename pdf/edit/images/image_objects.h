#pragma once

#include <functional>

#include "imaging/core/iqv_types.h"
#include "pdf/objects/streams/filter_record.h"

class CPdfDocument;
class CPdfIndirectObject;

// From an image XObject or a thumbnail, with the opacity that its soft mask or stencil mask stream
// gives it. Data that ends early leaves white rows and gives kWarnEditPartialImage.
ErrCode Edt_DecodeImage(CPdfIndirectObject* object, ImagePagePtr* image);
// What Edt_DecodeImage would give as the picture's size and pixels, read from the dictionary
// alone; picture data that declares a size of its own may differ.
ErrCode Edt_DescribeImage(CPdfIndirectObject* object, uint32_t* width, uint32_t* height,
                          PagePixelType* pixels);
// What an image XObject's samples take once its filters are undone, as its dictionary says; zeros
// for another stream, or where that is not known.
PdfSampleBound Edt_SampleBoundOf(CPdfIndirectObject* object);

// Gets what the decoder found of a picture's data once its last row has been given: kOk, or
// kWarnEditPartialImage.
using ImageRowsDone = std::function<void(ErrCode)>;
// The same picture as a page whose rows are decoded as they are read, which fails as
// Edt_DecodeImage does when the picture cannot be decoded. The page must be used up before its
// document is closed.
ErrCode Edt_OpenImageRows(CPdfIndirectObject* object, ImageRowsDone done, ImagePagePtr* image);

// Stores a picture as a new image XObject; the picture itself may be converted for that.
ErrCode Edt_WriteImage(CPdfDocument& document, CImagePage* image, CPdfIndirectObject** object);
