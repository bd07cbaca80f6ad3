#include "imaging/coders/filters/jpx_filter.h"

#include "imaging/coders/coder_errors.h"
#include "imaging/coders/jpx/jpx_layout.h"
#include "imaging/coders/picture_limits.h"

ErrCode Flt_JpxInfo(ByteSpan input, JpxHeader* header) {
  *header = {};
  return Codec_JpxReadHeader(input, header);
}

ErrCode Flt_JpxDecode(ByteSpan input, Bytes* output, JpxHeader* header, size_t limit,
                      JpxPalette palette) {
  CJpxMemorySource source(input);
  return Flt_JpxDecode(source, output, header, limit, palette);
}

ErrCode Flt_JpxDecode(CJpxSource& input, Bytes* output, JpxHeader* header, size_t limit,
                      JpxPalette palette) {
  JpxLayout layout;
  RETURN_IF_FAILED(Codec_JpxReadLayout(input, &layout));
  if (palette == JpxPalette::kIndexes) Codec_JpxKeepIndexes(&layout);
  const JpxHeader& found = layout.header;
  if (header) *header = found;
  if (!Img_IsSizeAllowed(found.width, found.height)) return kErrCodecsTooLarge;
  const uint64_t size = uint64_t{found.RowBytes()} * found.height;
  if (size > limit) return kErrFltOutOfMemory;
  return Codec_JpxDecode(input, layout, [&](uint32_t y, ByteSpan row) {
    // Once the decoder has its samples, the rows have their room at once.
    if (y == 0) output->reserve(output->size() + static_cast<size_t>(size));
    AppendBytes(output, row);
    if (found.components == 3) {
      for (auto pixel = output->end() - row.size(); pixel != output->end(); pixel += 3) {
        std::swap(pixel[0], pixel[2]);
      }
    }
    return kOk;
  });
}

ErrCode Flt_JpxEncode(ByteSpan input, Bytes* output, uint32_t width, uint32_t height,
                      uint32_t bytes_per_pixel, int quality) {
  const JpxEncodeParams params = {.width = width,
                                  .height = height,
                                  .components = bytes_per_pixel,
                                  .format = JpxFormat::kCodeStream,
                                  .level = quality};
  return Codec_JpxEncode(params, Codec_RowsFrom(input), output);
}
