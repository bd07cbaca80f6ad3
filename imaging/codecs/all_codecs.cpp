#include "imaging/codecs/all_codecs.h"

#include "imaging/codecs/bmp/bmp_codec.h"
#include "imaging/codecs/gif/gif_codec.h"
#include "imaging/codecs/ico/ico_codec.h"
#include "imaging/codecs/jbig/jbig_codec.h"
#include "imaging/codecs/jbig2/jbig2_format.h"
#include "imaging/codecs/jng/jng_codec.h"
#include "imaging/codecs/jpeg/jpeg_format.h"
#include "imaging/codecs/jpx/jpx_format.h"
#include "imaging/codecs/metafile/metafile_codec.h"
#include "imaging/codecs/pcx/dcx_codec.h"
#include "imaging/codecs/pcx/pcx_codec.h"
#include "imaging/codecs/png/png_codec.h"
#include "imaging/codecs/pnm/pnm_codec.h"
#include "imaging/codecs/tga/tga_codec.h"
#include "imaging/codecs/tiff/tiff_module.h"
#include "imaging/codecs/wbmp/wbmp_codec.h"

const CCodecRegistry& Codec_Registry() {
  // The order decides between equally good matches, and is that of the lists that users see.
  static const CCodecRegistry registry({
      Codec_DescribeBmp(),
#ifdef _WIN32
      Codec_DescribeWmf(),           Codec_DescribeEmf(),
#endif
      Codec_DescribePng(),           Codec_DescribeGif(),           Codec_DescribeIco(),
      Codec_DescribePnm(kFormatPbm), Codec_DescribePnm(kFormatPgm), Codec_DescribePnm(kFormatPpm),
      Codec_DescribeJbig(),          Codec_DescribeJbig2(),         Codec_DescribeJpx(),
      Codec_DescribeJpeg(),          Codec_DescribeWbmp(),          Codec_DescribeJng(),
      Codec_DescribePcx(),           Codec_DescribeDcx(),           Codec_DescribeTga(),
      Codec_DescribeDng(),           Codec_DescribeTiff(),
  });
  return registry;
}
