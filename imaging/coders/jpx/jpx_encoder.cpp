#include <algorithm>
#include <bit>

#include "imaging/coders/jpx/jpx_library.h"
#include "imaging/coders/picture_limits.h"

namespace {

// The library skips over box headers and returns to fill them in.
struct Output {
  OPJ_SIZE_T Write(ByteSpan piece) {
    const ErrCode result = Err_Guard(ErrFacilityId::kCodecs, [&] {
      bytes.resize(std::max(bytes.size(), position + piece.size()));
      return kOk;
    });
    if (Err_Failed(result)) return jpx::kStreamEnd;
    std::ranges::copy(piece, bytes.begin() + position);
    position += piece.size();
    return piece.size();
  }

  Bytes bytes;
  size_t position = 0;
};

jpx::StreamPtr OpenStream(Output* output) {
  jpx::StreamPtr stream(opj_stream_create(jpx::kStreamBufferSize, OPJ_FALSE));
  if (!stream) throw std::bad_alloc();
  opj_stream_set_user_data(stream.get(), output, nullptr);
  opj_stream_set_write_function(stream.get(), [](void* buffer, OPJ_SIZE_T size, void* self) {
    return static_cast<Output*>(self)->Write({static_cast<uint8_t*>(buffer), size});
  });
  opj_stream_set_seek_function(stream.get(), [](OPJ_OFF_T position, void* self) -> OPJ_BOOL {
    static_cast<Output*>(self)->position = position;
    return OPJ_TRUE;
  });
  opj_stream_set_skip_function(stream.get(), [](OPJ_OFF_T count, void* self) {
    static_cast<Output*>(self)->position += count;
    return count;
  });
  return stream;
}

jpx::ImagePtr CreateImage(const JpxEncodeParams& params) {
  opj_image_cmptparm_t component{};
  component.dx = component.dy = 1;
  component.w = params.width;
  component.h = params.height;
  component.prec = params.bits;
  opj_image_cmptparm_t components[] = {component, component, component};
  jpx::ImagePtr image(opj_image_create(params.components, components,
                                       params.components == 1 ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB));
  if (!image) throw std::bad_alloc();
  image->x1 = params.width;
  image->y1 = params.height;
  return image;
}

ErrCode FillImage(const JpxEncodeParams& params, const CoderRowSource& source, opj_image_t* image) {
  const size_t count = params.components;
  Bytes row(params.width * count);
  for (size_t y = 0; y < params.height; ++y) {
    RETURN_IF_FAILED(source(row));
    for (size_t i = 0; i < count; ++i) {
      OPJ_INT32* samples = image->comps[count - 1 - i].data + y * params.width;
      for (size_t x = 0; x < params.width; ++x) {
        const uint8_t value = row[x * count + i];
        samples[x] = params.bits == 1 ? value != 0 : value;
      }
    }
  }
  return kOk;
}

// The ratio of the raw size to the target size; 0 is lossless.
float CompressionRatio(const JpxEncodeParams& params) {
  // The library counts the headers, which would leave a small picture no room for pixels.
  constexpr double kHeaderAllowance = 300;
  const double raw_size = 1.0 * params.width * params.height * params.components * params.bits / 8;
  const double target = raw_size * std::max(params.level, 1) / kJpxLosslessLevel + kHeaderAllowance;
  return target < raw_size ? static_cast<float>(raw_size / target) : 0;
}

opj_cparameters_t ChooseParameters(const JpxEncodeParams& params) {
  opj_cparameters_t parameters;
  opj_set_default_encoder_parameters(&parameters);
  parameters.tcp_numlayers = 1;
  parameters.tcp_rates[0] = CompressionRatio(params);
  parameters.cp_disto_alloc = 1;
  parameters.tcp_mct = params.components == 3;
  // Each resolution halves the picture, and the last must keep a pixel.
  parameters.numresolution = std::min<int>(parameters.numresolution,
                                           std::bit_width(std::min(params.width, params.height)));
  return parameters;
}

}  // namespace

ErrCode Codec_JpxEncode(const JpxEncodeParams& params, const CoderRowSource& source,
                        Bytes* output) {
  if (!Img_IsSizeAllowed(params.width, params.height)) return kErrCodecsArgument;
  if ((params.components != 1 && params.components != 3) ||
      (params.bits != 1 && params.bits != 8)) {
    return kErrCodecsUnsupported;
  }
  const jpx::ImagePtr image = CreateImage(params);
  RETURN_IF_FAILED(FillImage(params, source, image.get()));

  Output file;
  opj_cparameters_t parameters = ChooseParameters(params);
  const jpx::CodecPtr codec(opj_create_compress(jpx::CodecFormat(params.format)));
  const jpx::StreamPtr stream = OpenStream(&file);
  if (!codec || !opj_setup_encoder(codec.get(), &parameters, image.get()) ||
      !opj_start_compress(codec.get(), image.get(), stream.get()) ||
      !opj_encode(codec.get(), stream.get()) || !opj_end_compress(codec.get(), stream.get())) {
    return kErrCodecsCompression;
  }
  AppendBytes(output, file.bytes);
  return kOk;
}
