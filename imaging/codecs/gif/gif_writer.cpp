#include "imaging/codecs/gif/gif_writer.h"

#include "base/byte_writer.h"
#include "imaging/codecs/gif/gif_file.h"
#include "imaging/codecs/gif/gif_lzw.h"
#include "imaging/codecs/support/format_errors.h"
#include "imaging/codecs/support/rgb_palette.h"
#include "imaging/codecs/support/row_loops.h"

namespace {

constexpr uint8_t kEightBitsPerPrimary = 0x70;
constexpr size_t kLongestSubBlock = 255;
constexpr int kSmallestCodeSize = 2;
constexpr std::string_view kTooLargeText = "the 65535 x 65535 pixels that a GIF file holds";

// 0 for an image type that GIF cannot hold.
int IndexBits(const CPropSet& options) {
  const auto type = options.GetInt<CodecImageType>(kPropImageType);
  if (type == CodecImageType::kBlackWhite) return 1;
  for (int bits = 1; bits <= kGifMostBits; ++bits) {
    if (type == Gif_ImageType(bits)) return bits;
  }
  return 0;
}

// The logical screen holds every frame: it is as wide as the widest and as tall as the tallest.
struct ScreenSize {
  uint32_t width = 0;
  uint32_t height = 0;

  void Hold(const CodecPageInfo& info) {
    width = std::max(width, info.width);
    height = std::max(height, info.height);
  }
};

Bytes MakeScreenSize(ScreenSize screen) {
  Bytes size;
  CByteWriter writer(&size, ByteOrder::kLittle);
  writer.U16(static_cast<uint16_t>(screen.width));
  writer.U16(static_cast<uint16_t>(screen.height));
  return size;
}

Bytes MakeHeader(ScreenSize screen) {
  Bytes header;
  CByteWriter writer(&header, ByteOrder::kLittle);
  writer.Text(kGif89Signature);
  writer.Append(MakeScreenSize(screen));
  writer.U8(kEightBitsPerPrimary);
  writer.Zeros(2);  // background index, aspect ratio
  return header;
}

void AppendFrame(const CodecPageInfo& info, int bits, ByteSpan pixels, Bytes* out) {
  constexpr uint8_t kControlFlags = static_cast<uint8_t>(GifDisposal::kRestoreBackground)
                                    << kGifDisposalShift;
  CByteWriter writer(out, ByteOrder::kLittle);
  out->insert(out->end(),
              {kGifExtension, kGifGraphicControl, kGifGraphicControlSize, kControlFlags});
  writer.U16(ClampCast<uint16_t>(info.delay_ms / kGifMillisecondsPerTick));
  writer.Zeros(2);  // transparent index, terminator

  writer.U8(kGifImage);
  writer.Zeros(4);  // left, top
  writer.U16(static_cast<uint16_t>(info.width));
  writer.U16(static_cast<uint16_t>(info.height));
  writer.U8(static_cast<uint8_t>(kGifHasColorTable | (bits - 1)));
  Codec_AppendRgbPalette(std::span(info.palette).first(size_t{1} << bits), out);

  const int code_size = std::max(bits, kSmallestCodeSize);
  writer.U8(static_cast<uint8_t>(code_size));
  const Bytes codes = CGifLzw::Encode(pixels, code_size);
  for (CByteReader rest(codes); !rest.AtEnd();) {
    const ByteSpan block = rest.Take(std::min(rest.Remaining(), kLongestSubBlock));
    writer.U8(static_cast<uint8_t>(block.size()));
    writer.Append(block);
  }
  writer.U8(0);
}

ErrCode WriteFrame(CStream& stream, CodecWritePage& page, CProgress& progress) {
  const int bits = IndexBits(page.info.properties);
  if (bits == 0) return kErrFormatImageType;
  Bytes pixels;
  pixels.reserve(size_t{page.info.width} * page.info.height);
  return Codec_WriteRows(stream, page, progress, [&](uint32_t y, ByteSpan row, Bytes* out) {
    AppendBytes(&pixels, row);
    if (y + 1 == page.info.height) AppendFrame(page.info, bits, pixels, out);
  });
}

}  // namespace

ErrCode Gif_PrepareWrite(CodecWritePage* page) {
  CodecPageInfo& info = page->info;
  const int bits = IndexBits(info.properties);
  if (bits == 0) return kErrFormatImageType;
  if (info.width > UINT16_MAX || info.height > UINT16_MAX) {
    return Codec_TooLarge(info.width, info.height, kTooLargeText);
  }
  info.pixel_type = PagePixelType::kIndexed8;
  info.colors_used = 1u << bits;
  if (info.properties.IsOn(kPropGray) ||
      info.properties.GetInt<CodecImageType>(kPropImageType) == CodecImageType::kBlackWhite) {
    for (uint32_t i = 0; i < info.colors_used; ++i) {
      info.palette[i] = PaletteEntry::Gray(static_cast<uint8_t>(i * 255 / (info.colors_used - 1)));
    }
    if (bits == kGifMostBits) {
      info.pixel_type = PagePixelType::kGray8;
    } else {
      page->requests.push_back(SaveConvertRequest::UseGivenPalette());
    }
  }
  page->requests.push_back(SaveConvertRequest::Dither(info.properties.IsOn(kPropDither)));
  return kOk;
}

ErrCode Gif_WritePages(CStream& stream, std::span<CodecWritePage> pages, CProgress& progress) {
  ScreenSize screen;
  for (const CodecWritePage& page : pages) screen.Hold(page.info);
  RETURN_IF_FAILED(stream.Write(MakeHeader(screen)));
  return Codec_WithRowProgress(pages, progress, [&] {
    for (CodecWritePage& page : pages) RETURN_IF_FAILED(WriteFrame(stream, page, progress));
    return stream.Write({&kGifTrailer, 1}).Code();
  });
}

// The screen's size is known only after the last frame, so the header takes the first frame's
// and is mended at the end.
ErrCode Gif_WriteEach(CStream& stream, const CodecNextPage& next, CProgress& progress) {
  CodecWritePage* page = nullptr;
  RETURN_IF_FAILED(next(&page));
  if (!page) return kErrFormatArgument;
  ScreenSize screen;
  screen.Hold(page->info);
  const int64_t start = stream.GetPosition();
  RETURN_IF_FAILED(stream.Write(MakeHeader(screen)));
  const ScreenSize first = screen;
  while (page) {
    screen.Hold(page->info);
    RETURN_IF_FAILED(Codec_WithRowProgress({page, 1}, progress,
                                           [&] { return WriteFrame(stream, *page, progress); }));
    RETURN_IF_FAILED(next(&page));
  }
  RETURN_IF_FAILED(stream.Write({&kGifTrailer, 1}));
  if (screen.width == first.width && screen.height == first.height) return kOk;
  RETURN_IF_FAILED(stream.SeekTo(start + static_cast<int64_t>(kGif89Signature.size())));
  return stream.Write(MakeScreenSize(screen)).Code();
}
