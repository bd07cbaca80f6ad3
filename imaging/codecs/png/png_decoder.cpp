#include "imaging/codecs/png/png_decoder.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/scope_exit.h"
#include "imaging/codecs/png/png_row_reader.h"
#include "imaging/codecs/support/format_errors.h"
#include "imaging/codecs/support/page_checks.h"
#include "imaging/codecs/support/row_loops.h"
#include "imaging/core/dib_rows.h"
#include "imaging/core/pixels/raster.h"

namespace {

constexpr uint32_t kChunkTransparency = FourCC("tRNS");
constexpr int64_t kBestDeflateRatio = 1032;
// The palette is the longest of the chunks that are read here.
constexpr size_t kLongestChunk = 3 * std::tuple_size_v<Palette>;

void Scatter(ByteSpan pixels, const PngPass& pass, uint32_t bits_per_pixel, MutableByteSpan row) {
  const size_t size = bits_per_pixel / 8;
  for (size_t i = 0, x = pass.left; i < pass.width; ++i, x += pass.x_step) {
    if (bits_per_pixel == 1) {
      Img_SetBit(row, x, Img_GetBit(pixels, i));
    } else {
      std::copy_n(&pixels[i * size], size, &row[x * size]);
    }
  }
}

}  // namespace

ErrCode CPngDecoder::ReadChunks(CStream& stream) {
  if (!Codec_StartsWith(stream, kPngSignature)) return kErrFormatUnsupported;
  CChunkStream chunks(stream);
  while (chunks.Next() && chunks.Type() != kChunkEnd) RETURN_IF_FAILED(ReadChunk(chunks));
  if (!header_ || !data_offset_) return chunks.FailureOr(kErrFormatCorrupted);
  if (header_->color_type == PngColorType::kIndexed && colors_used_ == 0)
    return kErrFormatCorrupted;
  return Codec_CheckPageSize(header_->width, header_->height,
                             stream.GetSize() * kBestDeflateRatio * 8 / header_->BitsPerPixel());
}

ErrCode CPngDecoder::ReadChunk(CChunkStream& chunks) {
  switch (chunks.Type()) {
    case kChunkPngHeader:
      if (!header_) header_ = PngHeader::Parse(chunks.ReadRest(kLongestChunk));
      return header_ ? kOk : kErrFormatCorrupted;
    case kChunkPalette:
      if (!header_) return kErrFormatCorrupted;
      if (!data_offset_) ReadPalette(chunks.ReadRest(kLongestChunk));
      break;
    case kChunkTransparency:
      if (header_ && !data_offset_) ReadTransparency(chunks.ReadRest(kLongestChunk));
      break;
    case kChunkBackground:
      if (header_ && background_color_ == kImgNoColor)
        ReadBackground(chunks.ReadRest(kLongestChunk));
      break;
    case kChunkImageData:
      if (!data_offset_) data_offset_ = chunks.Offset();
      break;
    default:
      metadata_.Read(chunks);
  }
  return kOk;
}

void CPngDecoder::ReadPalette(ByteSpan data) {
  colors_used_ = static_cast<uint32_t>(data.size() / 3);
  for (size_t i = 0; i < colors_used_; ++i) {
    palette_[i] = PaletteEntry::Rgb(data[3 * i], data[3 * i + 1], data[3 * i + 2]);
  }
}

// One gray sample or three of colour, each in 16 bits.
uint32_t CPngDecoder::ReadColor(ByteSpan data) const {
  CByteReader reader(data);
  const uint32_t largest = (1u << header_->depth) - 1;
  const auto level = [&] { return ((reader.U16() & largest) * 255 + largest / 2) / largest; };
  uint32_t color = 0;
  if (header_->Channels() < 3) {
    color = level() * 0x010101;
  } else {
    for (const int shift : {0, 8, 16}) color |= level() << shift;
  }
  return reader.Ok() ? color : kImgNoColor;
}

void CPngDecoder::ReadTransparency(ByteSpan data) {
  if (header_->color_type == PngColorType::kIndexed) {
    alphas_ = ToBytes(data.first(std::min<size_t>(data.size(), colors_used_)));
  } else if (!header_->HasAlpha()) {
    transparent_color_ = ReadColor(data);
    // A page of one bit is indexed, with white as entry 1.
    if (header_->depth == 1 && transparent_color_ == kImgWhite) transparent_color_ = 1;
  }
}

void CPngDecoder::ReadBackground(ByteSpan data) {
  if (header_->color_type != PngColorType::kIndexed) {
    background_color_ = ReadColor(data);
  } else if (!data.empty() && data[0] < colors_used_) {
    background_color_ = Bgra::Opaque(palette_[data[0]]).Rgb();
  }
}

PagePixelType CPngDecoder::PixelType() const {
  if (!alphas_.empty()) return PagePixelType::kRgba32;
  if (header_->depth == 1) return PagePixelType::kIndexed1;
  if (header_->color_type == PngColorType::kIndexed) return PagePixelType::kIndexed8;
  constexpr PagePixelType kByChannels[] = {PagePixelType::kGray8, PagePixelType::kGrayAlpha16,
                                           PagePixelType::kRgb24, PagePixelType::kRgba32};
  return kByChannels[header_->Channels() - 1];
}

CodecImageType CPngDecoder::ImageType() const {
  for (const PngVariant& variant : kPngVariants) {
    if (variant.color_type == header_->color_type && variant.depth == header_->depth) {
      return variant.image_type;
    }
  }
  return CodecImageType::kGray8;
}

void CPngDecoder::GetPageInfo(CodecPageInfo* page) const {
  page->pixel_type = PixelType();
  page->width = header_->width;
  page->height = header_->height;
  if (header_->color_type == PngColorType::kIndexed) {
    page->colors_used = alphas_.empty() ? colors_used_ : 0;
    page->palette = palette_;
  } else if (header_->depth == 1) {
    page->SetTwoColors(kPaletteBlack, kPaletteWhite);
  }
  page->transparent_color = transparent_color_;
  page->background_color = background_color_;
  CPropSet& properties = page->properties;
  properties.SetInt(kPropImageType, ImageType());
  properties.SetInt(kPropCompression, CodecCompression::kDeflate);
  properties.SetInt(kPropBitsPerChannel, header_->depth);
  properties.SetInt(kPropChannels, header_->Channels());
  properties.SetInt(kPropBitsPerPixel, header_->BitsPerPixel());
  properties.SetInt(kPropInterlaced, header_->interlaced);
  properties.SetInt(kPropAlpha, header_->HasAlpha() ? header_->depth : 0);
  metadata_.ToProperties(&properties);
}

void CPngDecoder::ConvertRow(ByteSpan samples, uint32_t width, MutableByteSpan pixels) const {
  const uint32_t depth = header_->depth;
  if (!alphas_.empty()) {
    for (size_t x = 0; x < width; ++x) {
      const uint8_t index = Codec_GetPacked(samples, x, depth);
      pixels[4 * x] = palette_[index].blue;
      pixels[4 * x + 1] = palette_[index].green;
      pixels[4 * x + 2] = palette_[index].red;
      pixels[4 * x + 3] = index < alphas_.size() ? alphas_[index] : 255;
    }
  } else if (depth == 1 || depth == 8) {
    std::ranges::copy(samples, pixels.begin());
  } else if (header_->color_type == PngColorType::kIndexed) {
    for (size_t x = 0; x < width; ++x) pixels[x] = Codec_GetPacked(samples, x, depth);
  } else {
    Codec_PngSamplesToLevels(samples, depth, pixels.first(size_t{width} * header_->Channels()));
  }
}

ErrCode CPngDecoder::ReadPage(CStream& stream, CFrameBuffer* rows, ConvertRequests* fix_ups,
                              CProgress& progress) const {
  if (header_->Channels() >= 3) fix_ups->push_back({SaveConvertRequest::Kind::kSwapRedBlue});
  metadata_.RequestGamma(fix_ups);
  CPngRowReader reader(stream, *data_offset_, CPngRowReader::OtherChunks::kEndTheData);
  Bytes pass_pixels(header_->interlaced ? rows->RowBytes() : 0);
  progress.Begin(header_->StoredRows());
  const CScopeExit end([&] { progress.End(); });
  for (const PngPass& pass : header_->Passes()) {
    RETURN_IF_FAILED(reader.StartPass(pass.width, header_->BitsPerPixel()));
    for (uint32_t y = pass.top; y < header_->height; y += pass.y_step) {
      ByteSpan samples;
      if (const ErrCode result = reader.ReadRow(&samples); result != kOk) return result;
      ConvertRow(samples, pass.width, pass.x_step == 1 ? rows->Row(y) : pass_pixels);
      if (pass.x_step != 1) Scatter(pass_pixels, pass, rows->BitsPerPixel(), rows->Row(y));
      if (!progress.Step()) return kErrFormatCancelled;
    }
  }
  return kOk;
}
