#include "imaging/core/files/save_pipeline.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <utility>

#include "imaging/core/files/save_options.h"
#include "imaging/core/iqv_page.h"
#include "imaging/core/pixels/colors.h"
#include "imaging/core/pixels/quantizer.h"
#include "imaging/core/pixels/row_packer.h"
#include "imaging/core/pixels/row_unpacker.h"

namespace {

using Kind = SaveConvertRequest::Kind;

// Delivers the rows of one page in the form that the codec asked for. A page whose rows come from
// a source is read a row at a time, unless the conversion needs all of its pixels first.
class CRowSupplier {
 public:
  CRowSupplier(CImagePage& page, CodecWritePage* target) : page_(page), target_(*target) {}

  ErrCode NextRow(MutableByteSpan row) {
    if (y_ >= target_.info.height || row.size() < target_.RowBytes()) return kErrImgArgument;
    if (!work_) RETURN_IF_FAILED(Start());
    row = row.first(target_.RowBytes());
    const uint32_t y = work_->rows ? 0 : y_;
    if (work_->rows) RETURN_IF_FAILED(KeptFailure(work_->rows->NextRow(work_->line.rows.Row(0))));
    if (work_->packer) {
      row.back() = 0;  // the bits that pad a 1-bit row
      work_->unpacker->Unpack(0, y, work_->pixels);
      work_->packer->Pack(work_->pixels, row);
    } else {
      std::ranges::copy(work_->source->rows.Row(y), row.begin());
    }
    if (Request(Kind::kSwapRedBlue)) Img_SwapRedBlue(target_.info.pixel_type, row);
    if (++y_ == target_.info.height) {
      // The source reports what it found of its data to its owner; the file is whole.
      if (work_->rows) RETURN_IF_FAILED(KeptFailure(work_->rows->Finish()));
      work_.reset();
    }
    return kOk;
  }

 private:
  // The rows were taken from the page and cannot be read a second time: a later save of it names
  // why they failed.
  ErrCode KeptFailure(ErrCode code) {
    if (Err_Failed(code)) page_.KeepRowsFailure(code);
    return code;
  }

  // Lives from the page's first row to its last, so that a long document holds only one.
  struct Work {
    Raster rendering;
    const Raster* source = nullptr;
    // Of a page read a row at a time: its source, and the row that `source` then is.
    std::unique_ptr<CPageRowSource> rows;
    Raster line;
    std::optional<CRowUnpacker> unpacker;
    std::optional<CRowPacker> packer;
    std::vector<Bgra> pixels;
  };

  std::optional<double> Request(Kind kind) const {
    const auto found = std::ranges::find(target_.requests, kind, &SaveConvertRequest::kind);
    return found == target_.requests.end() ? std::nullopt : std::optional(found->value);
  }

  // Whether the rows can be converted one by one, knowing only the page's format.
  bool CanStream(const PixelFormat& own) const {
    const CPageRowSource* rows = page_.RowSource();
    if (!rows || (own.type == PagePixelType::kIndexed8 && !rows->KeepsIndexesInPalette())) {
      return false;
    }
    return !Img_IsIndexed(target_.info.pixel_type) || !NeedsBuiltPalette(own);
  }

  ErrCode Start() {
    auto work = std::make_unique<Work>();
    const PixelFormat& own = page_.Pixels().format;
    if (CanStream(own)) {
      RETURN_IF_FAILED(work->line.Create(page_.Width(), 1, own));
      work->rows = page_.TakeRowSource();
      work->source = &work->line;
    } else {
      RETURN_IF_FAILED(page_.Decode());
      RETURN_IF_FAILED(page_.View(&work->rendering, &work->source));
    }
    RETURN_IF_FAILED(ChooseConversion(work.get()));
    work_ = std::move(work);
    return kOk;
  }

  ErrCode ChooseConversion(Work* work) {
    const PixelFormat& own = work->source->format;
    if (Img_BitsPerPixel(target_.info.pixel_type) == 0) return kErrImgPixelType;
    const bool dither = Request(Kind::kDither).value_or(0) != 0;
    PixelFormat format = PixelFormat::Of(target_.info.pixel_type, own.background_color);
    if (Img_IsIndexed(format.type)) ChoosePalette(*work->source, dither, &format);
    // The indexes of a streamed page fit its palette, as CanStream made sure.
    if (format.type != own.type || !std::ranges::equal(format.Colors(), own.Colors()) ||
        (!work->rows && !IndexesFit(*work->source)) || own.transparent_color != kImgNoColor) {
      work->unpacker.emplace(*work->source);
      work->packer.emplace(format, dither);
      work->pixels.resize(page_.Width());
    }
    return kOk;
  }

  static bool IndexesFit(const Raster& raster) {
    if (raster.format.type != PagePixelType::kIndexed8) return true;
    for (uint32_t y = 0; y < raster.Height(); ++y) {
      if (std::ranges::max(raster.rows.Row(y)) >= raster.format.colors_used) return false;
    }
    return true;
  }

  // An indexed target takes the palette that the codec gives, or the page's own where it fits;
  // otherwise one is built from all of the page's pixels.
  bool NeedsBuiltPalette(const PixelFormat& own) const {
    const CodecPageInfo& info = target_.info;
    const uint32_t most = PixelFormat::Of(info.pixel_type).colors_used;
    const uint32_t colors = info.colors_used == 0 ? most : std::min(info.colors_used, most);
    if (Request(Kind::kPaletteMode) == SaveConvertRequest::UseGivenPalette().value) return false;
    return !(Img_IsIndexed(own.type) && own.colors_used <= colors && !own.HasTransparency());
  }

  void ChoosePalette(const Raster& source, bool dither, PixelFormat* format) {
    CodecPageInfo& info = target_.info;
    const uint32_t most = format->colors_used;
    const uint32_t colors = info.colors_used == 0 ? most : std::min(info.colors_used, most);
    if (Request(Kind::kPaletteMode) == SaveConvertRequest::UseGivenPalette().value) {
      return format->SetColors(std::span(info.palette).first(colors));
    }
    const PixelFormat& own = source.format;
    if (!NeedsBuiltPalette(own)) {
      format->SetColors(own.Colors());
    } else {
      format->SetColors(Img_BuildPalette(source, colors, dither));
    }
    info.palette = format->palette;
    info.colors_used = format->type == PagePixelType::kIndexed1 ? most : format->colors_used;
  }

  CImagePage& page_;
  CodecWritePage& target_;
  std::unique_ptr<Work> work_;
  uint32_t y_ = 0;
};

// The image type follows the pixels where the options leave it open.
void SettleOptions(const CodecDescriptor& codec, PagePixelType pixels, CPropSet* options,
                   bool black_and_white = true) {
  const CodecImageType type = Img_ChooseImageType(
      codec, pixels,
      options->GetInt<CodecImageType>(kPropImageType).value_or(CodecImageType::kAutomatic),
      black_and_white);
  options->SetInt(kPropImageType, type);
  Img_CheckOptions(codec.save_options, options);
}

// The properties of a page that names another format describe the file that it came from, so
// such a page takes the options of the first.
CPropSet ChooseOptions(const CodecDescriptor& codec, const CImagePage& page,
                       const CPropSet& first) {
  const bool own = page.Properties().GetInt<uint32_t>(kPropFormat) == codec.format;
  CPropSet options = own ? page.Properties() : first;
  int32_t x = 0;
  int32_t y = 0;
  IQV_GetPageDpi(&page, &x, &y);
  if (x != 0 || y != 0) {
    options.SetInt(kPropDpiX, x != 0 ? x : y);
    options.SetInt(kPropDpiY, y != 0 ? y : x);
  }
  const PagePixelType pixels = page.IsVector() ? PagePixelType::kRgb24 : page.Type();
  SettleOptions(codec, pixels, &options,
                pixels != PagePixelType::kIndexed1 || Img_IsBlackAndWhite(page.Describe().palette));
  return options;
}

// A writer's warning, such as pages left out of a file that is full, outlives the flush: the file
// is kept, and the caller has to hear what it lacks.
ErrCode FinishWriting(ErrCode written, CStream& stream) {
  RETURN_IF_FAILED(written);
  RETURN_IF_FAILED(stream.Flush());
  return written;
}

}  // namespace

ErrCode Img_WritePages(const CodecDescriptor& codec, std::span<CImagePage* const> pages,
                       CStream& stream, CProgress& progress) {
  const std::unique_ptr<CodecOps> writer = codec.create();
  std::vector<CodecWritePage> targets(pages.size());
  std::deque<CRowSupplier> suppliers;
  for (size_t i = 0; i < pages.size(); ++i) {
    CodecWritePage& target = targets[i];
    target.info = pages[i]->Describe();
    target.info.properties = ChooseOptions(codec, *pages[i], pages[0]->Properties());
    RETURN_IF_FAILED(writer->PrepareWrite(&target));
    target.next_row =
        std::bind_front(&CRowSupplier::NextRow, &suppliers.emplace_back(*pages[i], &target));
  }
  return FinishWriting(writer->Write(stream, targets, progress), stream);
}

namespace {

// A page whose rows come from a source keeps them there until they are written.
ErrCode DecodeUnlessRows(CImagePage* page) { return page->RowSource() ? kOk : page->Decode(); }

ErrCode WriteHeldPages(const CodecDescriptor& codec, ImagePagePtr first,
                       const ImgPageSource& source, CStream& stream, CProgress& progress) {
  std::vector<ImagePagePtr> held;
  held.push_back(std::move(first));
  for (ImagePagePtr page;;) {
    RETURN_IF_FAILED(source(&page));
    if (!page) break;
    if (codec.flags & kCodecMultiPage) held.push_back(std::move(page));
  }
  std::vector<CImagePage*> pages;
  for (const ImagePagePtr& page : held) {
    RETURN_IF_FAILED(DecodeUnlessRows(page.get()));
    pages.push_back(page.get());
  }
  return Img_WritePages(codec, pages, stream, progress);
}

}  // namespace

ErrCode Img_WritePagesFrom(const CodecDescriptor& codec, ImagePagePtr first,
                           const ImgPageSource& source, uint32_t expected, CStream& stream,
                           CProgress& progress) {
  if (!(codec.flags & kCodecWritesEach))
    return WriteHeldPages(codec, std::move(first), source, stream, progress);
  const std::unique_ptr<CodecOps> writer = codec.create();
  const CPropSet first_options = first->Properties();
  ImagePagePtr current = std::move(first);
  bool is_first = true;
  CodecWritePage target;
  std::optional<CRowSupplier> supplier;
  const CodecNextPage next = [&](CodecWritePage** page) -> ErrCode {
    *page = nullptr;
    supplier.reset();
    if (!std::exchange(is_first, false)) {
      current.reset();
      RETURN_IF_FAILED(source(&current));
      if (!current) return kOk;
    }
    RETURN_IF_FAILED(DecodeUnlessRows(current.get()));
    target = {};
    target.info = current->Describe();
    target.info.properties = ChooseOptions(codec, *current, first_options);
    RETURN_IF_FAILED(writer->PrepareWrite(&target));
    target.next_row = std::bind_front(&CRowSupplier::NextRow, &supplier.emplace(*current, &target));
    *page = &target;
    return kOk;
  };
  return FinishWriting(writer->WriteEach(stream, next, expected, progress), stream);
}

ErrCode Img_CheckPageFits(const CodecDescriptor& codec, const CPropSet& options, uint32_t width,
                          uint32_t height, PagePixelType pixels) {
  CodecWritePage target;
  target.info.width = width;
  target.info.height = height;
  target.info.pixel_type = pixels;
  target.info.colors_used = Img_IsIndexed(pixels) ? 1u << Img_BitsPerPixel(pixels) : 0;
  target.info.properties = options;
  SettleOptions(codec, pixels, &target.info.properties);
  return codec.create()->PrepareWrite(&target);
}
