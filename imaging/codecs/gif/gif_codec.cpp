#include "imaging/codecs/gif/gif_codec.h"

#include "base/checked_math.h"
#include "base/scope_exit.h"
#include "base/text/unicode.h"
#include "imaging/codecs/gif/gif_lzw.h"
#include "imaging/codecs/gif/gif_screen.h"
#include "imaging/codecs/gif/gif_writer.h"
#include "imaging/codecs/support/page_checks.h"

namespace {

using Option = CodecOptionDesc;

CodecMatch Codec_GifProbe(CStream& stream) {
  return Gif_HasSignature(stream) ? CodecMatch::kCertain : CodecMatch::kNone;
}

// The rows of a first frame that fills the screen alone: its indexes as they stand, the clear ones
// too, which stay the page's transparent index.
class CGifRows final : public CPageRowSource {
 public:
  explicit CGifRows(Bytes data)
      : data_(std::move(data)), decoder_(ByteSpan(data_).subspan(1), data_[0]) {}

  ErrCode NextRow(MutableByteSpan row) override {
    // A cut frame is decoded whole, with the rows that it lost named.
    return decoder_.Decode(row) < row.size() ? kErrFormatCorrupted : kOk;
  }
  ErrCode Finish() override { return kOk; }
  bool KeepsIndexesInPalette() const override { return false; }

 private:
  Bytes data_;
  CGifLzw decoder_;
};

class CGifCodec final : public CodecOps {
 public:
  ErrCode Open(CStream& stream, uint32_t* page_count) override {
    const ErrCode result = Gif_Parse(stream, &file_);
    RETURN_IF_FAILED(result);
    // All pages are decoded together, each as large as the screen.
    RETURN_IF_FAILED(Codec_CheckPageSize(file_.width, file_.height * file_.frames.size()));
    states_ = Gif_PredictStates(file_);
    *page_count = static_cast<uint32_t>(file_.frames.size());
    return result;
  }

  ErrCode GetPageInfo(uint32_t index, CStream&, CodecPageInfo* page) override {
    if (index >= states_.size()) return kErrFormatPageNumber;
    const GifFrame& frame = file_.frames[index];
    const GifScreenState& state = states_[index];
    page->width = file_.width;
    page->height = file_.height;
    page->delay_ms = frame.delay * kGifMillisecondsPerTick;
    if (state.mixed_tables) {
      page->pixel_type = state.see_through ? PagePixelType::kRgba32 : PagePixelType::kRgb24;
    } else {
      page->pixel_type = PagePixelType::kIndexed8;
      page->colors_used = 1u << frame.bits;
      page->palette = Gif_PaletteOf(file_, frame);
      // Over an opaque picture the transparent index only means "unchanged".
      if (state.see_through && frame.transparent_index) {
        page->transparent_color = *frame.transparent_index;
      }
    }
    CPropSet& properties = page->properties;
    properties.SetInt(kPropFormat, kFormatGif);
    properties.SetInt(kPropImageType, Gif_ImageType(frame.bits));
    properties.SetInt(kPropBitsPerPixel, frame.bits);
    properties.SetInt(kPropCompression, CodecCompression::kLzw);
    properties.SetInt(kPropInterlaced, frame.interlaced);
    if (!file_.comment.empty()) properties.SetString(kPropComment, Str_AnsiToWide(file_.comment));
    return kOk;
  }

  ErrCode ReadFrames(CStream& stream, std::span<CodecPageInfo* const> pages,
                     CProgress& progress) override {
    const size_t count = std::min(pages.size(), states_.size());
    if (count == 0) return kErrFormatPageNumber;
    uint64_t rows = 0;
    for (size_t i = 0; i < count; ++i) rows += file_.frames[i].height;
    progress.BeginArea(ClampCast<uint32_t>(rows), file_.width, ClampCast<uint32_t>(rows));
    const CScopeExit end([&] { progress.End(); });

    CGifScreen screen(file_);
    ErrCode first_warning = kOk;
    for (size_t i = 0; i < count; ++i) {
      const ErrCode result = screen.Draw(stream, file_.frames[i], progress);
      RETURN_IF_FAILED(result);
      if (first_warning == kOk) first_warning = result;
      screen.Show(pages[i]);
      pages[i]->decoded = true;
      pages[i]->warning = first_warning;
    }
    return first_warning;
  }

  ErrCode OpenRows(uint32_t index, CStream& stream, ConvertRequests*,
                   std::unique_ptr<CPageRowSource>* rows) override {
    if (index != 0 || states_.empty() || states_[0].mixed_tables) return kErrFormatUnsupported;
    const GifFrame& frame = file_.frames[0];
    if (frame.left != 0 || frame.top != 0 || frame.width != file_.width ||
        frame.height != file_.height || frame.interlaced || frame.data_start == 0) {
      return kErrFormatUnsupported;
    }
    Bytes data;
    RETURN_IF_FAILED(Gif_ReadImageData(stream, file_, frame, &data));
    if (data.empty() || data[0] == 0 || data[0] > CGifLzw::kLargestMinimumSize)
      return kErrFormatCorrupted;
    *rows = std::make_unique<CGifRows>(std::move(data));
    return kOk;
  }

  ErrCode PrepareWrite(CodecWritePage* page) override { return Gif_PrepareWrite(page); }

  ErrCode Write(CStream& stream, std::span<CodecWritePage> pages, CProgress& progress) override {
    return Gif_WritePages(stream, pages, progress);
  }

  ErrCode WriteEach(CStream& stream, const CodecNextPage& next, uint32_t,
                    CProgress& progress) override {
    return Gif_WriteEach(stream, next, progress);
  }

 private:
  GifFile file_;
  std::vector<GifScreenState> states_;
};

Option ImageTypeOption() {
  std::vector<CodecOptionValue> types;
  for (const WStringView name : {W("1 Bpp"), W("2 Bpp"), W("3 Bpp"), W("4 Bpp"), W("5 Bpp"),
                                 W("6 Bpp"), W("7 Bpp"), W("8 Bpp")}) {
    types.emplace_back(Gif_ImageType(static_cast<int>(types.size()) + 1), name);
  }
  return Option::Choice(kPropImageType, W("Image Type"), std::move(types));
}

}  // namespace

CodecDescriptor Codec_DescribeGif() {
  return {
      .format = kFormatGif,
      .display_name = W("GIF - Compuserve GIF"),
      .filter = W("*.gif"),
      .short_name = W("Compuserve GIF"),
      .mime_type = W("image/gif"),
      .flags = kCodecReadsFrames | kCodecWrites | kCodecMultiPage | kCodecWritesEach,
      .automatic_types = {{PagePixelType::kIndexed1, CodecImageType::kIndexed1}},
      .substitute_types = {{CodecImageType::kBlackWhite, CodecImageType::kIndexed1}},
      .default_type = CodecImageType::kIndexed8,
      .save_options = {ImageTypeOption().WithDefault(CodecImageType::kIndexed8),
                       Option::NoYes(kPropDither, W("Dither")).WithDefault(true),
                       Option::NoYes(kPropGray, W("Convert To Grayscale")).WithDefault(false),
                       Option::Text(kPropComment, W("Comment"))},
      .page_properties = {ImageTypeOption(),
                          Option::Range(kPropBitsPerPixel, W("Bits Per Pixel"), 1, kGifMostBits),
                          Option::Choice(kPropCompression, W("Compression"),
                                         {{CodecCompression::kNone, W("No Compression")},
                                          {CodecCompression::kLzw, W("LZW")}}),
                          Option::NoYes(kPropInterlaced, W("Interlaced")),
                          Option::Text(kPropComment, W("Comment"))},
      .probe = Codec_GifProbe,
      .create = Codec_Create<CGifCodec>,
  };
}
