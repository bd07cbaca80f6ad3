#include "imaging/coders/filters/dct_filter.h"

#include "imaging/coders/coder_errors.h"
#include "imaging/coders/jpeg/jpeg_codec.h"
#include "imaging/coders/picture_limits.h"

ErrCode Flt_DctInfo(ByteSpan input, JpegHeader* header) {
  RETURN_IF_FAILED(CJpegCodec::ReadHeader(input, header));
  header->precision = 8;
  return kOk;
}

ErrCode Flt_DctDecode(ByteSpan input, Bytes* output, JpegColorSpace output_space, size_t limit) {
  CJpegCodec codec;
  JpegHeader header;
  RETURN_IF_FAILED(codec.PrepareDecode(input, &header));
  if (!Img_IsSizeAllowed(header.width, header.height)) return kErrCodecsTooLarge;
  const uint64_t size = uint64_t{header.width} * header.height * header.components;
  if (size > limit) return kErrFltOutOfMemory;
  return codec.Decode(output_space, [&](uint32_t y, ByteSpan row) {
    // Once the decoder has started, the rows have their room at once.
    if (y == 0) output->reserve(output->size() + static_cast<size_t>(size));
    AppendBytes(output, row);
    return kOk;
  });
}

ErrCode Flt_DctEncode(ByteSpan input, Bytes* output, uint32_t width, uint32_t height, bool gray,
                      int quality) {
  return CJpegCodec::Encode({.width = width, .height = height, .color = !gray, .quality = quality},
                            Codec_RowsFrom(input), output);
}
