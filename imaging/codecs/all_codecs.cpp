#include "imaging/codecs/all_codecs.h"

#include "imaging/codecs/bmp/bmp_codec.h"
#include "imaging/codecs/metafile/metafile_codec.h"
#include "imaging/codecs/png/png_codec.h"

const CCodecRegistry& Codec_Registry() {
  // The order decides between equally good matches, and is that of the lists that users see.
  static const CCodecRegistry registry({
      Codec_DescribeBmp(),
#ifdef _WIN32
      Codec_DescribeWmf(),
      Codec_DescribeEmf(),
#endif
      Codec_DescribePng(),
  });
  return registry;
}
