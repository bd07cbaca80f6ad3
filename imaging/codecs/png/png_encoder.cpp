#include "imaging/codecs/png/png_encoder.h"

#include <algorithm>

#include "base/scope_exit.h"
#include "imaging/codecs/png/chunk_metadata.h"
#include "imaging/codecs/png/png_header.h"
#include "imaging/codecs/png/png_row_writer.h"
#include "imaging/codecs/support/format_errors.h"
#include "imaging/core/dib_rows.h"
#include "imaging/core/pixels/raster.h"

namespace {

std::optional<PngHeader> MakeHeader(const CodecPageInfo& info) {
  const auto type = info.properties.GetInt<CodecImageType>(kPropImageType);
  const auto* variant = std::ranges::find(kPngVariants, type, &PngVariant::image_type);
  if (variant == std::end(kPngVariants)) return std::nullopt;
  return PngHeader{info.width, info.height, variant->depth, variant->color_type,
                   info.properties.IsOn(kPropInterlaced)};
}

// Indexes and packed samples do not get smaller by filtering.
PngFilter ChooseFilter(const PngHeader& header, const CPropSet& options) {
  const auto filter = options.GetInt<PngFilter>(kPropPngFilter).value_or(PngFilter::kBest);
  if (filter >= PngFilter::kNone && filter < PngFilter::kBest) return filter;
  return header.color_type == PngColorType::kIndexed ? PngFilter::kNone : PngFilter::kBest;
}

ErrCode WriteStart(CStream& stream, const PngHeader& header, const CodecPageInfo& info) {
  RETURN_IF_FAILED(stream.WriteText(kPngSignature));
  RETURN_IF_FAILED(Codec_WriteChunk(stream, kChunkPngHeader, header.Serialize()));
  RETURN_IF_FAILED(CChunkMetadata::WriteTexts(stream, info.properties));
  if (header.color_type == PngColorType::kIndexed) {
    Bytes colors;
    for (const PaletteEntry entry : std::span(info.palette).first(info.colors_used)) {
      for (const uint8_t level : {entry.red, entry.green, entry.blue}) colors.push_back(level);
    }
    RETURN_IF_FAILED(Codec_WriteChunk(stream, kChunkPalette, colors));
  }
  return CChunkMetadata::WritePhys(stream, info.properties);
}

// The samples of the pass, one a byte. Gray that is written as colour is repeated.
ByteSpan Gather(ByteSpan row, uint32_t bits_per_pixel, const PngPass& pass, uint32_t channels,
                Bytes* values) {
  const size_t size = bits_per_pixel / 8;
  if (size == channels && pass.x_step == 1) return row;
  values->resize(size_t{pass.width} * channels);
  uint8_t* out = values->data();
  for (size_t i = 0, x = pass.left; i < pass.width; ++i, x += pass.x_step) {
    if (bits_per_pixel == 1) {
      *out++ = Img_GetBit(row, x);
    } else {
      out = std::fill_n(out, channels - size, row[x * size]);
      out = std::copy_n(&row[x * size], size, out);
    }
  }
  return *values;
}

}  // namespace

ErrCode Codec_PngPrepareWrite(CodecWritePage* page) {
  CodecPageInfo& info = page->info;
  const std::optional<PngHeader> header = MakeHeader(info);
  if (!header) return kErrFormatImageType;
  const CPropSet& options = info.properties;
  const bool gray = options.IsOn(kPropGray);
  if (header->color_type == PngColorType::kIndexed) {
    const bool keeps_two_colors =
        info.pixel_type == PagePixelType::kIndexed1 &&
        options.GetInt<CodecImageType>(kPropImageType) == CodecImageType::kIndexed1;
    info.pixel_type = header->depth == 1 ? PagePixelType::kIndexed1 : PagePixelType::kIndexed8;
    info.colors_used = 1u << header->depth;
    if (gray || (header->depth == 1 && !keeps_two_colors)) {
      info.palette = Codec_GrayPalette(header->depth);
      page->requests.push_back(SaveConvertRequest::UseGivenPalette());
    }
    page->requests.push_back(SaveConvertRequest::Dither(options.IsOn(kPropDither)));
  } else if (gray || header->Channels() < 3) {
    info.pixel_type = header->HasAlpha() ? PagePixelType::kGrayAlpha16 : PagePixelType::kGray8;
  } else {
    info.pixel_type = header->HasAlpha() ? PagePixelType::kRgba32 : PagePixelType::kRgb24;
    page->requests.push_back({SaveConvertRequest::Kind::kSwapRedBlue});
  }
  return kOk;
}

ErrCode Codec_PngWrite(CStream& stream, CodecWritePage& page, CProgress& progress) {
  const std::optional<PngHeader> header = MakeHeader(page.info);
  if (!header) return kErrFormatImageType;
  // Interlacing visits the rows seven times. Otherwise one is enough, and the first is fetched
  // early because the palette comes with it.
  CFrameBuffer rows;
  RETURN_IF_FAILED(rows.Create(header->width, header->interlaced ? header->height : 1,
                               Img_BitsPerPixel(page.info.pixel_type)));
  for (uint32_t y = 0; y < rows.Height(); ++y) RETURN_IF_FAILED(page.next_row(rows.Row(y)));
  RETURN_IF_FAILED(WriteStart(stream, *header, page.info));

  const CPropSet& options = page.info.properties;
  CPngRowWriter writer(stream, ChooseFilter(*header, options),
                       options.GetInt(kPropZipLevel).value_or(0));
  Bytes values;
  Bytes samples;
  progress.Begin(header->StoredRows());
  const CScopeExit end([&] { progress.End(); });
  for (const PngPass& pass : header->Passes()) {
    writer.StartPass(pass.width, header->BitsPerPixel());
    for (uint32_t y = pass.top; y < header->height; y += pass.y_step) {
      const MutableByteSpan row = rows.Row(y % rows.Height());
      if (y >= rows.Height()) RETURN_IF_FAILED(page.next_row(row));
      Codec_PngPackSamples(Gather(row, rows.BitsPerPixel(), pass, header->Channels(), &values),
                           header->depth, &samples);
      RETURN_IF_FAILED(writer.WriteRow(samples));
      if (!progress.Step()) return kErrFormatCancelled;
    }
  }
  RETURN_IF_FAILED(writer.Finish());
  return Codec_WriteChunk(stream, kChunkEnd, {});
}
