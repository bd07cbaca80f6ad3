#pragma once

#include "imaging/coders/filters/jpx_filter.h"
#include "imaging/coders/jpeg/jpeg_types.h"
#include "pdf/objects/streams/filter_record.h"

// The picture decoders with their DecodeParms. `image` may be null.

// Their own pixel limit is the only one on the rows of a picture.
ErrCode Pdf_DecodeJbig2(const CPdfDictionary& params, ByteSpan input, Bytes* output,
                        PdfDecodedImage* image);
ErrCode Pdf_DecodeDct(const CPdfDictionary& params, ByteSpan input, Bytes* output,
                      PdfDecodedImage* image);
// What DCT samples are decoded as: a ColorTransform of 0 keeps three components as stored, and
// YCCK becomes CMYK as stored.
JpegColorSpace Pdf_DctOutputSpace(const CPdfDictionary& params, const JpegHeader& header);
// Under an /Indexed colour space, the document's palette holds over one in the data, whose indexes
// are then the samples.
ErrCode Pdf_DecodeJpx(ByteSpan input, Bytes* output, PdfDecodedImage* image,
                      JpxPalette palette = JpxPalette::kApplied);
ErrCode Pdf_DecodeJpx(CJpxSource& input, Bytes* output, PdfDecodedImage* image,
                      JpxPalette palette = JpxPalette::kApplied);
