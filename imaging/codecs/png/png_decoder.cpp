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
  if (!Codec_StartsWith(stream, kPngSignature)) return Codec_Unsupported("no PNG signature");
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

// Entries that are each wholly transparent or wholly opaque, the common form, make a colour key
// and leave the picture indexed.
void CPngDecoder::ReadTransparency(ByteSpan data) {
  if (header_->color_type == PngColorType::kIndexed) {
    alphas_ = ToBytes(data.first(std::min<size_t>(data.size(), colors_used_)));
    const auto first_clear = std::ranges::find(alphas_, 0);
    if (first_clear == alphas_.end() ||
        !std::ranges::all_of(alphas_, [](uint8_t alpha) { return alpha == 0 || alpha == 255; })) {
      return;
    }
    const auto key = static_cast<uint8_t>(first_clear - alphas_.begin());
    transparent_color_ = key;
    if (std::ranges::count(alphas_, 0) > 1) {
      std::array<uint8_t, 256> joined;
      for (size_t i = 0; i < joined.size(); ++i) {
        joined[i] = i < alphas_.size() && alphas_[i] == 0 ? key : static_cast<uint8_t>(i);
      }
      joined_entries_ = joined;
    }
    alphas_.clear();
  } else if (!header_->HasAlpha()) {
    transparent_color_ = ReadColor(data);
    if (header_->depth == 16 && data.size() >= 2u * header_->Channels()) {
      key_samples_ = ToBytes(data.first(2u * header_->Channels()));
    }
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
    if (!key_samples_.empty()) KeepKeyExact(samples, width, pixels);
  }
  if (joined_entries_) JoinClearEntries(width, pixels);
}

// Eight bits cannot tell the 16-bit key from its neighbours, so a pixel that is not the key but
// comes out as its colour moves by one level in the direction of its own sample.
void CPngDecoder::KeepKeyExact(ByteSpan samples, uint32_t width, MutableByteSpan levels) const {
  const size_t channels = header_->Channels();
  std::array<uint8_t, 3> key{};
  Codec_PngSamplesToLevels(key_samples_, 16, MutableByteSpan(key).first(channels));
  for (size_t x = 0; x < width; ++x) {
    const ByteSpan pixel = samples.subspan(2 * channels * x, 2 * channels);
    const MutableByteSpan level = levels.subspan(channels * x, channels);
    if (std::ranges::equal(pixel, key_samples_) ||
        !std::equal(level.begin(), level.end(), key.begin())) {
      continue;
    }
    for (size_t c = 0; c < channels; ++c) {
      const int sample = pixel[2 * c] << 8 | pixel[2 * c + 1];
      const int wanted = key_samples_[2 * c] << 8 | key_samples_[2 * c + 1];
      if (sample == wanted) continue;
      level[c] = static_cast<uint8_t>(sample > wanted ? (level[c] == 255 ? 254 : level[c] + 1)
                                                      : (level[c] == 0 ? 1 : level[c] - 1));
      break;
    }
  }
}

void CPngDecoder::JoinClearEntries(uint32_t width, MutableByteSpan pixels) const {
  const std::array<uint8_t, 256>& joined = *joined_entries_;
  for (size_t x = 0; x < width; ++x) {
    if (header_->depth == 1) {
      Img_SetBit(pixels, x, joined[Img_GetBit(pixels, x)]);
    } else {
      pixels[x] = joined[pixels[x]];
    }
  }
}

class CPngDecoder::CRows final : public CPageRowSource {
 public:
  CRows(const CPngDecoder& decoder, CStream& stream)
      : decoder_(decoder),
        reader_(stream, *decoder.data_offset_, CPngRowReader::OtherChunks::kEndTheData) {}

  ErrCode Start() {
    return reader_.StartPass(decoder_.header_->width, decoder_.header_->BitsPerPixel());
  }

  ErrCode NextRow(MutableByteSpan row) override {
    ByteSpan samples;
    // A damaged row is no row: the page is then decoded whole, as it shows its damage.
    if (const ErrCode result = reader_.ReadRow(&samples); result != kOk)
      return Err_Failed(result) ? result : kErrFormatCorrupted;
    decoder_.ConvertRow(samples, decoder_.header_->width, row);
    return kOk;
  }
  ErrCode Finish() override { return kOk; }
  // Indexes beyond the palette are found only by reading every row.
  bool KeepsIndexesInPalette() const override { return false; }

 private:
  const CPngDecoder& decoder_;
  CPngRowReader reader_;
};

ErrCode CPngDecoder::OpenRows(CStream& stream, ConvertRequests* fix_ups,
                              std::unique_ptr<CPageRowSource>* rows) const {
  if (header_->interlaced) return kErrFormatUnsupported;
  if (header_->Channels() >= 3) fix_ups->push_back({SaveConvertRequest::Kind::kSwapRedBlue});
  metadata_.RequestGamma(fix_ups);
  auto source = std::make_unique<CRows>(*this, stream);
  RETURN_IF_FAILED(source->Start());
  *rows = std::move(source);
  return kOk;
}

ErrCode CPngDecoder::ReadPage(CStream& stream, CodecPageInfo* page, ConvertRequests* fix_ups,
                              CProgress& progress) const {
  CFrameBuffer* rows = page->rows;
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
      if (const ErrCode result = reader.ReadRow(&samples); result != kOk) {
        // A cut in an interlaced picture leaves gaps all over it, not rows lost at its end.
        if (!header_->interlaced) page->missing_rows = RowSpan::Beyond(y, header_->height);
        return result;
      }
      ConvertRow(samples, pass.width, pass.x_step == 1 ? rows->Row(y) : pass_pixels);
      if (pass.x_step != 1) Scatter(pass_pixels, pass, rows->BitsPerPixel(), rows->Row(y));
      if (!progress.Step()) return kErrFormatCancelled;
    }
  }
  return kOk;
}
