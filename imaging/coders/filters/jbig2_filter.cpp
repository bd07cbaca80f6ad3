#include "imaging/coders/filters/jbig2_filter.h"

#include "base/filters/damage.h"

#include "imaging/coders/coder_errors.h"
#include "imaging/coders/jbig2/jbig2_codec.h"
#include "imaging/coders/picture_limits.h"
#include "imaging/coders/row_callbacks.h"

ErrCode Flt_Jbig2Decode(ByteSpan input, Bytes* output, ByteSpan globals, Jbig2PageInfo* info,
                        size_t limit) {
  CJbig2Codec codec;
  codec.OpenEmbedded(input, globals);
  Jbig2PageInfo found;
  if (Err_Failed(codec.GetPageInfo(0, &found))) return kErrDataDamaged;
  if (info) *info = found;
  if (!Img_IsSizeAllowed(found.width, found.height)) return kErrCodecsTooLarge;
  if ((uint64_t{found.width} + 7) / 8 * found.height > limit) return kErrFltOutOfMemory;

  CJbig2Bitmap page;
  const ErrCode result = codec.DecodePage(0, &page);
  if (Err_Failed(result)) return kErrDataDamaged;
  page.Invert();
  AppendBytes(output, page.Data());
  return result == kOk ? kOk : kWarnDataDamaged;
}

ErrCode Flt_Jbig2Encode(ByteSpan input, Bytes* output, uint32_t width, uint32_t height,
                        Jbig2Method method) {
  CJbig2Bitmap page;
  RETURN_IF_FAILED(page.Init(width, height));
  RETURN_IF_FAILED(Codec_RowsFrom(input)(page.Data()));
  page.Invert();
  CJbig2Codec codec;
  RETURN_IF_FAILED(codec.AddPage(page, method));
  codec.Write(Jbig2Organisation::kEmbedded, output);
  return kOk;
}
