#include "imaging/codecs/jng/jng_writer.h"

#include "base/byte_reader.h"
#include "base/scope_exit.h"
#include "imaging/codecs/png/chunk_metadata.h"
#include "imaging/codecs/png/png_row_writer.h"
#include "imaging/codecs/support/format_errors.h"
#include "imaging/coders/jpeg/jpeg_codec.h"

namespace {

int Quality(const CPropSet& options, uint32_t id) {
  const int32_t quality = options.GetInt(id).value_or(0);
  return quality <= 0 ? kJpegDefaultQuality : std::min(quality, 100);
}

ErrCode WriteJpeg(CStream& stream, uint32_t chunk, const JpegEncodeParams& params,
                  const CoderRowSource& source, CProgress& progress) {
  Bytes data;
  const auto counted = [&](MutableByteSpan row) {
    return progress.Step() ? source(row) : kErrFormatCancelled;
  };
  RETURN_IF_FAILED(CJpegCodec::Encode(params, counted, &data));
  for (CByteReader rest(data); !rest.AtEnd();) {
    RETURN_IF_FAILED(
        Codec_WriteChunk(stream, chunk, rest.Take(std::min(rest.Remaining(), kChunkDataSize))));
  }
  return kOk;
}

ErrCode WritePngAlpha(CStream& stream, const JngHeader& header, int32_t zip_level, Bytes alpha,
                      CProgress& progress) {
  const uint32_t depth = header.AlphaDepth();
  if (depth < 8) {
    for (uint8_t& level : alpha) {
      level = static_cast<uint8_t>(depth == 1 ? level >> 7 : level * ((1 << depth) - 1) / 255);
    }
  }
  CPngRowWriter writer(stream, PngFilter::kNone, zip_level);
  writer.StartPass(header.width, depth);
  for (CByteReader rows(alpha); !rows.AtEnd();) {
    Bytes samples;
    Codec_PngPackSamples(rows.Take(header.width), depth, &samples);
    RETURN_IF_FAILED(writer.WriteRow(samples));
    if (!progress.Step()) return kErrFormatCancelled;
  }
  return writer.Finish();
}

// Collects the alpha channel on the way, since each row is delivered only once.
ErrCode WriteColors(CStream& stream, const JngHeader& header, CodecWritePage& page, Bytes* alpha,
                    CProgress& progress) {
  Bytes pixels(page.RowBytes());
  const auto next_row = [&](MutableByteSpan row) {
    if (!header.alpha) return page.next_row(row);
    RETURN_IF_FAILED(page.next_row(pixels));
    for (size_t x = 0; x < header.width; ++x) {
      const uint8_t* pixel = &pixels[x * header.PixelBytes()];
      std::copy_n(pixel, header.ColorBytes(), &row[x * header.ColorBytes()]);
      alpha->push_back(pixel[header.ColorBytes()]);
    }
    return kOk;
  };
  const JpegEncodeParams params{header.width, header.height, header.color,
                                Quality(page.info.properties, kPropJpegQuality), header.precision};
  return WriteJpeg(stream, kChunkJpegData, params, next_row, progress);
}

}  // namespace

ErrCode Jng_Write(CStream& stream, const JngHeader& header, CodecWritePage& page,
                  CProgress& progress) {
  const CPropSet& options = page.info.properties;
  RETURN_IF_FAILED(stream.WriteText(kJngSignature));
  RETURN_IF_FAILED(Codec_WriteChunk(stream, kChunkJngHeader, header.Serialize()));
  RETURN_IF_FAILED(CChunkMetadata::WriteTexts(stream, options));
  RETURN_IF_FAILED(CChunkMetadata::WritePhys(stream, options));

  progress.Begin(header.height * (header.alpha ? 2 : 1));
  const CScopeExit end([&] { progress.End(); });
  Bytes alpha;
  RETURN_IF_FAILED(WriteColors(stream, header, page, &alpha, progress));
  if (header.alpha && header.alpha_type == JngAlphaType::kJpeg) {
    const JpegEncodeParams params{header.width, header.height, false,
                                  Quality(options, kPropJngAlphaQuality)};
    RETURN_IF_FAILED(WriteJpeg(stream, kChunkJpegAlpha, params, Codec_RowsFrom(alpha), progress));
  } else if (header.alpha) {
    RETURN_IF_FAILED(WritePngAlpha(stream, header, options.GetInt(kPropZipLevel).value_or(0),
                                   std::move(alpha), progress));
  }
  return Codec_WriteChunk(stream, kChunkEnd, {});
}
