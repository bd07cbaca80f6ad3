#include <algorithm>
#include <array>
#include <optional>

#include "base/byte_reader.h"
#include "imaging/coders/jpx/jpx_layout.h"
#include "imaging/coders/jpx/jpx_library.h"
#include "imaging/coders/picture_limits.h"

namespace {

using KeepGoing = std::function<bool(size_t position)>;

// The library's stream over the source, with the length field of one tile-part read as 0 where it
// is to be mended.
class CInput {
 public:
  CInput(CJpxSource& source, std::optional<uint64_t> mend, const KeepGoing& keep_going)
      : source_(source), mend_(mend), keep_going_(keep_going) {}

  bool Cancelled() const { return cancelled_; }

  jpx::StreamPtr OpenStream() {
    position_ = 0;
    jpx::StreamPtr stream(opj_stream_create(jpx::kStreamBufferSize, OPJ_TRUE));
    if (!stream) throw std::bad_alloc();
    opj_stream_set_user_data(stream.get(), this, nullptr);
    opj_stream_set_user_data_length(stream.get(), source_.Size());
    opj_stream_set_read_function(stream.get(), [](void* buffer, OPJ_SIZE_T size, void* self) {
      return static_cast<CInput*>(self)->Read({static_cast<uint8_t*>(buffer), size});
    });
    opj_stream_set_seek_function(stream.get(), [](OPJ_OFF_T position, void* self) -> OPJ_BOOL {
      return position >= 0 && static_cast<CInput*>(self)->Seek(static_cast<uint64_t>(position));
    });
    opj_stream_set_skip_function(stream.get(), [](OPJ_OFF_T count, void* self) -> OPJ_OFF_T {
      CInput& input = *static_cast<CInput*>(self);
      const int64_t target = static_cast<int64_t>(input.position_) + count;
      return target >= 0 && input.Seek(static_cast<uint64_t>(target)) ? count : -1;
    });
    return stream;
  }

 private:
  OPJ_SIZE_T Read(MutableByteSpan buffer) {
    cancelled_ = cancelled_ || (keep_going_ && !keep_going_(position_));
    if (cancelled_ || position_ >= source_.Size()) return jpx::kStreamEnd;
    const size_t count = source_.Read(position_, buffer);
    if (count == 0) return jpx::kStreamEnd;
    Mend(buffer.first(count));
    position_ += count;
    return count;
  }

  void Mend(MutableByteSpan read) const {
    constexpr uint64_t kFieldSize = 4;
    if (!mend_) return;
    const uint64_t from = std::max(*mend_, position_);
    const uint64_t to = std::min(*mend_ + kFieldSize, position_ + read.size());
    for (uint64_t at = from; at < to; ++at) read[at - position_] = 0;
  }

  bool Seek(uint64_t position) {
    if (position > source_.Size()) return false;
    position_ = position;
    return true;
  }

  CJpxSource& source_;
  std::optional<uint64_t> mend_;
  const KeepGoing& keep_going_;
  uint64_t position_ = 0;
  bool cancelled_ = false;
};

// The library holds each sample of the whole picture as 32 bits.
bool FitsDecoder(const opj_image_t& image) {
  uint64_t bytes = 0;
  for (const opj_image_comp_t& component : std::span(image.comps, image.numcomps)) {
    bytes += uint64_t{component.w} * component.h * sizeof(OPJ_INT32);
  }
  return bytes <= kImgMaxDecoderBytes;
}

// Null when the data cannot be decoded, or when it is too large for the library's buffers, which
// `too_large` then tells.
jpx::ImagePtr DecodeImage(CInput& input, const JpxLayout& layout, bool strict, bool* too_large) {
  const jpx::CodecPtr codec(opj_create_decompress(jpx::CodecFormat(layout.header.format)));
  const jpx::StreamPtr stream = input.OpenStream();
  opj_dparameters_t parameters;
  opj_set_default_decoder_parameters(&parameters);
  if (layout.keeps_indexes) parameters.flags |= OPJ_DPARAMETERS_IGNORE_PCLR_CMAP_CDEF_FLAG;
  opj_image_t* created = nullptr;
  const bool has_header = codec && opj_setup_decoder(codec.get(), &parameters) &&
                          opj_decoder_set_strict_mode(codec.get(), strict) &&
                          opj_read_header(stream.get(), codec.get(), &created);
  jpx::ImagePtr image(created);
  if (!has_header) return nullptr;
  *too_large = !FitsDecoder(*image);
  if (*too_large || !opj_decode(codec.get(), stream.get(), image.get())) return nullptr;
  return image;
}

// One component as rows of unsigned 8-bit samples on the picture's grid.
class CPlane {
 public:
  CPlane(const opj_image_t& image, const opj_image_comp_t& component, uint32_t width)
      : component_(component), top_(image.y0), columns_(width), row_(width) {
    for (uint32_t x = 0; x < width; ++x) {
      columns_[x] = Locate(uint64_t{image.x0} + x, component.dx, component.x0, component.w);
    }
  }

  static bool IsUsable(const opj_image_comp_t& c) {
    return c.data && c.w > 0 && c.h > 0 && c.dx > 0 && c.dy > 0 && c.prec > 0 && c.prec <= 32;
  }

  ByteSpan Row(uint32_t y) {
    const size_t line = Locate(uint64_t{top_} + y, component_.dy, component_.y0, component_.h);
    const OPJ_INT32* samples = component_.data + line * component_.w;
    const uint32_t precision = component_.prec;
    const int64_t maximum = (int64_t{1} << precision) - 1;
    const int64_t offset = component_.sgnd ? maximum / 2 + 1 : 0;
    for (size_t x = 0; x < row_.size(); ++x) {
      const int64_t value = std::clamp<int64_t>(samples[columns_[x]] + offset, 0, maximum);
      row_[x] =
          static_cast<uint8_t>(precision >= 8 ? value >> (precision - 8) : value * 255 / maximum);
    }
    return row_;
  }

 private:
  static uint32_t Locate(uint64_t position, uint32_t step, uint32_t origin, uint32_t count) {
    return std::clamp<uint64_t>(position / step, origin, uint64_t{origin} + count - 1) - origin;
  }

  const opj_image_comp_t& component_;
  uint32_t top_;
  std::vector<uint32_t> columns_;
  Bytes row_;
};

std::array<uint8_t, 3> ToBgr(JpxColorModel model, const std::array<ByteSpan, 4>& planes, size_t x) {
  if (model == JpxColorModel::kYcc) {
    const float luma = planes[0][x] + 0.5f;
    const float cb = planes[1][x] - 128.0f;
    const float cr = planes[2][x] - 128.0f;
    return {ClampCast<uint8_t>(luma + 1.772f * cb),
            ClampCast<uint8_t>(luma - 0.344136f * cb - 0.714136f * cr),
            ClampCast<uint8_t>(luma + 1.402f * cr)};
  }
  if (model == JpxColorModel::kCmyk) {
    const auto light = [&](int ink) {
      return static_cast<uint8_t>((255 - planes[ink][x]) * (255 - planes[3][x]) / 255);
    };
    return {light(2), light(1), light(0)};
  }
  return {planes[2][x], planes[1][x], planes[0][x]};
}

void ComposeRow(const JpxLayout& layout, const std::array<ByteSpan, 4>& planes,
                MutableByteSpan row) {
  const uint32_t width = layout.header.width;
  if (layout.header.bits == 1) {
    std::ranges::fill(row, 0);
    for (size_t x = 0; x < width; ++x) row[x / 8] |= (planes[0][x] & 0x80) >> x % 8;
  } else if (layout.model == JpxColorModel::kGray) {
    std::ranges::copy(planes[0], row.begin());
  } else {
    for (size_t x = 0; x < width; ++x)
      std::ranges::copy(ToBgr(layout.model, planes, x), &row[3 * x]);
  }
}

// Spreads a row of colour over pixels that take their opacity too; colour premultiplied by its
// opacity is taken back to the colour itself.
void AddAlpha(const JpxLayout& layout, ByteSpan alpha, MutableByteSpan row) {
  const size_t colours = layout.header.components;
  for (size_t x = layout.header.width; x-- > 0;) {
    const uint8_t opacity = alpha.empty() ? UINT8_MAX : alpha[x];
    for (size_t c = colours; c-- > 0;) {
      uint32_t value = row[x * colours + c];
      if (layout.premultiplied) value = opacity == 0 ? 0 : std::min(value * 255 / opacity, 255u);
      row[x * (colours + 1) + c] = static_cast<uint8_t>(value);
    }
    row[x * (colours + 1) + colours] = opacity;
  }
}

ErrCode DeliverRows(const opj_image_t& image, const JpxLayout& layout, const CoderRowSink& sink) {
  const size_t needed = layout.model == JpxColorModel::kCmyk ? 4 : layout.header.components;
  std::vector<CPlane> planes;
  std::optional<CPlane> alpha;
  for (uint32_t index = 0; index < image.numcomps; ++index) {
    const opj_image_comp_t& component = image.comps[index];
    const bool is_alpha = component.alpha != 0 || layout.unmarked_opacity == index;
    if (is_alpha ? !layout.header.alpha || alpha : planes.size() == needed) continue;
    if (!CPlane::IsUsable(component)) return kErrCodecsCorrupted;
    if (is_alpha) {
      alpha.emplace(image, component, layout.header.width);
    } else {
      planes.emplace_back(image, component, layout.header.width);
    }
  }
  if (planes.size() < needed) return kErrCodecsColorSpace;

  Bytes row(layout.header.RowBytes());
  std::array<ByteSpan, 4> samples;
  for (uint32_t y = 0; y < layout.header.height; ++y) {
    for (size_t i = 0; i < needed; ++i) samples[i] = planes[i].Row(y);
    ComposeRow(layout, samples, row);
    if (layout.header.alpha) AddAlpha(layout, alpha ? alpha->Row(y) : ByteSpan(), row);
    RETURN_IF_FAILED(sink(y, row));
  }
  return kOk;
}

}  // namespace

ErrCode Codec_JpxDecode(CJpxSource& source, const JpxLayout& layout, const CoderRowSink& sink,
                        const KeepGoing& keep_going) {
  // The lenient mode does not tell whether anything was missing, so it comes second. Either mode
  // would reserve what a tile-part of a wrong length claims, which may be gigabytes: such a file
  // is damaged, and goes straight to the lenient mode with that tile-part marked as the last,
  // which ends with the data.
  for (const bool strict : {true, false}) {
    if (strict && layout.tile_part_to_mend) continue;
    CInput input(source, strict ? std::nullopt : layout.tile_part_to_mend, keep_going);
    bool too_large = false;
    const jpx::ImagePtr image = DecodeImage(input, layout, strict, &too_large);
    if (input.Cancelled()) return Codec_CoderError(ErrCommon::kCancelled);
    if (too_large) return kErrCodecsTooLarge;
    if (!image) continue;
    RETURN_IF_FAILED(DeliverRows(*image, layout, sink));
    return strict ? kOk : kWarnCodecsCorrupted;
  }
  return kErrCodecsInvalid;
}

ErrCode Codec_JpxDecode(CJpxSource& source, const CoderRowSink& sink, const KeepGoing& keep_going) {
  JpxLayout layout;
  RETURN_IF_FAILED(Codec_JpxReadLayout(source, &layout));
  return Codec_JpxDecode(source, layout, sink, keep_going);
}

ErrCode Codec_JpxDecode(ByteSpan data, const CoderRowSink& sink, const KeepGoing& keep_going) {
  CJpxMemorySource source(data);
  return Codec_JpxDecode(source, sink, keep_going);
}
