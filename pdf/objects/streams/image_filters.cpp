#include "pdf/objects/streams/image_filters.h"

#include <algorithm>

#include "imaging/coders/filters/dct_filter.h"
#include "imaging/coders/filters/jbig2_filter.h"
#include "imaging/coders/filters/jpx_filter.h"
#include "pdf/objects/model/indirect_object.h"
#include "pdf/objects/streams/pdf_stream.h"

ErrCode Pdf_DecodeJbig2(const CPdfDictionary& params, ByteSpan input, Bytes* output,
                        PdfDecodedImage* image) {
  const CPdfIndirectObject* object = params.Get("JBIG2Globals").AsObject();
  const CPdfStream* stream = object ? object->Stream() : nullptr;
  // Globals that are JBIG2 pictures themselves could lead back here.
  const bool is_usable = stream && std::ranges::count(stream->Filters(), PdfFilterKind::kJbig2,
                                                      &PdfFilterRecord::kind) == 0;
  Bytes globals;
  if (is_usable && Err_Failed(stream->ReadAll(&globals))) globals.clear();
  Jbig2PageInfo page;
  const ErrCode code = Flt_Jbig2Decode(input, output, globals, &page, SIZE_MAX);
  if (image) *image = {page.width, page.height, 1, 1};
  return code;
}

JpegColorSpace Pdf_DctOutputSpace(const CPdfDictionary& params, const JpegHeader& header) {
  if (header.components == 3 && params.Get("ColorTransform").AsInteger() != 0)
    return JpegColorSpace::kRgb;
  return header.color_space == JpegColorSpace::kYcck ? JpegColorSpace::kCmyk : header.color_space;
}

ErrCode Pdf_DecodeDct(const CPdfDictionary& params, ByteSpan input, Bytes* output,
                      PdfDecodedImage* image) {
  JpegHeader header;
  RETURN_IF_FAILED(Flt_DctInfo(input, &header));
  if (image) *image = {header.width, header.height, header.components, header.precision};
  return Flt_DctDecode(input, output, Pdf_DctOutputSpace(params, header), SIZE_MAX);
}

ErrCode Pdf_DecodeJpx(ByteSpan input, Bytes* output, PdfDecodedImage* image, JpxPalette palette) {
  CJpxMemorySource source(input);
  return Pdf_DecodeJpx(source, output, image, palette);
}

ErrCode Pdf_DecodeJpx(CJpxSource& input, Bytes* output, PdfDecodedImage* image,
                      JpxPalette palette) {
  JpxHeader header;
  const ErrCode code = Flt_JpxDecode(input, output, &header, SIZE_MAX, palette);
  if (image)
    *image = {header.width, header.height, header.components, header.bits, header.precision};
  return code;
}
