#pragma once

#include <openjpeg.h>

#include <memory>

#include "imaging/coders/jpx/jpx_codec.h"

namespace jpx {

template <auto kDestroy>
struct Deleter {
  void operator()(auto* object) const { kDestroy(object); }
};

using CodecPtr = std::unique_ptr<opj_codec_t, Deleter<opj_destroy_codec>>;
using StreamPtr = std::unique_ptr<opj_stream_t, Deleter<opj_stream_destroy>>;
using ImagePtr = std::unique_ptr<opj_image_t, Deleter<opj_image_destroy>>;

inline constexpr size_t kStreamBufferSize = 65536;
// What a read or write callback answers when it can do nothing.
inline constexpr OPJ_SIZE_T kStreamEnd = static_cast<OPJ_SIZE_T>(-1);

inline OPJ_CODEC_FORMAT CodecFormat(JpxFormat format) {
  return format == JpxFormat::kJp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K;
}

}  // namespace jpx
