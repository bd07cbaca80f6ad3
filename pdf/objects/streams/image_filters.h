#pragma once

#include "pdf/objects/streams/filter_record.h"

// The picture decoders with their DecodeParms. `image` may be null.

// Their own pixel limit is the only one on the rows of a picture.
ErrCode Pdf_DecodeJbig2(const CPdfDictionary& params, ByteSpan input, Bytes* output,
                        PdfDecodedImage* image);
ErrCode Pdf_DecodeDct(const CPdfDictionary& params, ByteSpan input, Bytes* output,
                      PdfDecodedImage* image);
ErrCode Pdf_DecodeJpx(ByteSpan input, Bytes* output, PdfDecodedImage* image);
