#pragma once

#include "imaging/coders/jpeg/jpeg_types.h"
#include "imaging/coders/jpx/jpx_codec.h"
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
ErrCode Pdf_DecodeJpx(ByteSpan input, Bytes* output, PdfDecodedImage* image);
ErrCode Pdf_DecodeJpx(CJpxSource& input, Bytes* output, PdfDecodedImage* image);
